// Takes the pictures of the main window for the README: runs the window on
// the volumes of TRACKLARK_VOLUMES (the demo device), waits until the tree is
// filled, lists the songs of the "Road Trip" playlist (else the first) and
// saves the window's own rendering. With --song-menu it lists the whole
// library instead, selects a song, opens the song list's context menu as a
// right-button press does and draws the menu where it opened.
// Usage: gui_screenshot [--song-menu] OUTPUT.png
#include "app/window/TForm1.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdio>

using tlapp::TForm1;

namespace {

bool listPlaylist(TForm1& window, bool roadTrip) {
    QTreeWidgetItem* root = window.rootNode();
    if (root->childCount() < 1) return true;
    QTreeWidgetItem* shown = root->child(0);
    for (int i = 0; roadTrip && i < root->childCount(); ++i) {
        if (root->child(i)->text(0).contains(QLatin1String("Road"))) shown = root->child(i);
    }
    QSignalSpy listed(&window, &TForm1::songListFillFinished);
    window.TreeView1->setCurrentItem(shown);
    return QTest::qWaitFor([&] { return listed.count() > 0; }, 10000);
}

// Presses the right button on the third row, which selects it and opens the
// list's context menu through the popup seam.
QPoint openSongMenu(TForm1& window) {
    QTreeView* list = window.SongPlayList;
    QAbstractItemModel* model = list->model();
    if (model->rowCount() < 3) return {};
    const QPoint pressed = list->visualRect(model->index(2, 1)).center();
    QTest::mousePress(list->viewport(), Qt::RightButton, Qt::NoModifier, pressed);
    QTest::mouseRelease(list->viewport(), Qt::RightButton, Qt::NoModifier, pressed);
    return list->viewport()->mapTo(&window, pressed);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const bool songMenu = argc == 3 && QLatin1String(argv[1]) == QLatin1String("--song-menu");
    if (argc != 2 && !songMenu) {
        std::fprintf(stderr, "usage: gui_screenshot [--song-menu] OUTPUT.png\n");
        return 2;
    }
    QPointer<QMenu> openedMenu;
    TForm1::Seams seams;
    seams.popupMenu = [&](QMenu* menu, const QPoint&) { openedMenu = menu; };
    TForm1 window(std::move(seams));
    window.resize(760, 420);
    window.show();
    QSignalSpy treeFilled(&window, &TForm1::treeFillFinished);
    window.Timer1Timer();
    if (!QTest::qWaitFor([&] { return treeFilled.count() > 0; }, 10000)) {
        std::fprintf(stderr, "no device found or the tree fill did not end\n");
        return 1;
    }
    if (!listPlaylist(window, !songMenu)) std::fprintf(stderr, "the song list fill did not end\n");
    QTest::qWait(200);
    QPoint menuAt;
    if (songMenu) menuAt = openSongMenu(window);
    QPixmap picture = window.grab();
    if (songMenu) {
        if (openedMenu.isNull()) {
            std::fprintf(stderr, "the song list's menu did not open\n");
            return 1;
        }
        openedMenu->popup(window.mapToGlobal(menuAt));
        QTest::qWait(200);
        QPainter painter(&picture);
        painter.drawPixmap(menuAt, openedMenu->grab());
        openedMenu->hide();
    }
    return picture.save(QString::fromLocal8Bit(argv[argc - 1])) ? 0 : 1;
}
