// Takes the picture of the main window for the README: runs the window on
// the volumes of TRACKLARK_VOLUMES (the demo device), waits until the tree is
// filled, lists the songs of the first playlist and saves the window's own
// rendering. Usage: gui_screenshot OUTPUT.png
#include "app/window/TForm1.h"

#include <QApplication>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include <cstdio>

using tlapp::TForm1;

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gui_screenshot OUTPUT.png\n");
        return 2;
    }
    TForm1 window;
    window.resize(760, 420);
    window.show();
    QSignalSpy treeFilled(&window, &TForm1::treeFillFinished);
    window.Timer1Timer();
    if (!QTest::qWaitFor([&] { return treeFilled.count() > 0; }, 10000)) {
        std::fprintf(stderr, "no device found or the tree fill did not end\n");
        return 1;
    }
    QTreeWidgetItem* root = window.rootNode();
    if (root->childCount() > 0) {
        QTreeWidgetItem* shown = root->child(0);
        for (int i = 0; i < root->childCount(); ++i) {
            if (root->child(i)->text(0).contains(QLatin1String("Road"))) shown = root->child(i);
        }
        QSignalSpy listed(&window, &TForm1::songListFillFinished);
        window.TreeView1->setCurrentItem(shown);
        if (!QTest::qWaitFor([&] { return listed.count() > 0; }, 10000))
            std::fprintf(stderr, "the song list fill did not end\n");
    }
    QTest::qWait(200);
    return window.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
