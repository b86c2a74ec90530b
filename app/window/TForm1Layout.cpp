// The controls of the main window, their look and the events they raise.
#include "app/window/TForm1.h"

#include "app/window/GuardedSelectionModel.h"
#include "app/window/PlayerRow.h"
#include "app/window/SongListModel.h"
#include "core/BrowseModes.h"
#include "tools/CopyProgressStrip.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tlapp {

namespace {

// The designed colours of the browsing controls; the rest follows the system.
const QColor modeBoxColour(176, 176, 176);
const QColor treeColour(223, 223, 222);
const QColor songListColour(223, 223, 223);

constexpr int treePanelWidth = 153;
constexpr int modePanelHeight = 25;
constexpr int treeIndent = 19;
// Song list column widths in column order; File Path keeps the default width.
constexpr int columnWidths[] = {45, 44, 44, 44, 44, 44, 44, -1, 60};

void setBaseColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
}

// The fold images are drawn like the player row's pictures (Qt resources).
QLabel* stripImage(QWidget* strip, const char* name, const QString& picture, const QString& hint) {
    auto* image = new QLabel(strip);
    image->setObjectName(QLatin1String(name));
    image->setPixmap(QPixmap(picture));
    image->setFixedSize(16, 16);
    image->setToolTip(hint);
    return image;
}

}  // namespace

void TForm1::buildControls() {
    menus_ = BuildMainWindowMenus(menuBar(), this);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildDeviceStrip());

    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Splitter1->addWidget(buildTreePanel());
    Splitter1->addWidget(buildSongList());
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({treePanelWidth, DesignedClientWidth - treePanelWidth});
    column->addWidget(Splitter1, 1);
    setCentralWidget(central);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    buildPlayerRow();  // needs the strip and the song list
}

// The strip across the top: capacity and status texts in its first row, the
// two images that fold the player row at its right edge. The player row of
// the preview player goes below the first row (the strip is then 40 high).
QWidget* TForm1::buildDeviceStrip() {
    iPodInfo = new QWidget(this);
    iPodInfo->setObjectName(QStringLiteral("iPodInfo"));
    iPodInfo->setFixedHeight(DeviceStripHeight);
    iPodInfo->setAutoFillBackground(true);
    InfoMessage = new QLabel(iPodInfo);
    InfoMessage->setObjectName(QStringLiteral("InfoMessage"));
    InfoMessage->move(6, 3);
    TmpMsg = new QLabel(iPodInfo);
    TmpMsg->setObjectName(QStringLiteral("TmpMsg"));
    TmpMsg->move(205, 3);
    ShowMp3 = stripImage(iPodInfo, "ShowMp3", QStringLiteral(":/player/show-player.png"),
                         QStringLiteral("Show mp3 Player"));
    HideMp3 = stripImage(iPodInfo, "HideMp3", QStringLiteral(":/player/hide-player.png"),
                         QStringLiteral("Hide mp3 Player"));
    HideMp3->hide();
    CopyProgress = new tltools::CopyProgressStrip(iPodInfo);
    CopyProgress->setObjectName(QStringLiteral("CopyProgress"));
    iPodInfo->installEventFilter(this);
    iPodInfo->hide();
    return iPodInfo;
}

QWidget* TForm1::buildTreePanel() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panelColumn = new QVBoxLayout(Panel1);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->setSpacing(0);

    Panel2 = new QWidget(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(modePanelHeight);
    auto* modeRow = new QVBoxLayout(Panel2);  // the box always as wide as its panel
    modeRow->setContentsMargins(0, 0, 0, 0);
    ComboBox1 = new QComboBox(Panel2);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->addItems(tlcore::DesignedModeCaptions());
    ComboBox1->setCurrentIndex(0);
    setBaseColour(ComboBox1, modeBoxColour);
    setBaseColour(ComboBox1->lineEdit(), modeBoxColour);
    modeRow->addWidget(ComboBox1);
    panelColumn->addWidget(Panel2);

    TreeView1 = new QTreeWidget(Panel1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setIndentation(treeIndent);
    // Captions are edited for renaming only (TForm1Playlists.cpp).
    TreeView1->setContextMenuPolicy(Qt::PreventContextMenu);
    setBaseColour(TreeView1, treeColour);
    TreeView1->setSelectionModel(new GuardedSelectionModel(
        TreeView1->model(), [this] { return selectionChangeAllowed(); }, TreeView1));
    TreeView1->addTopLevelItem(new QTreeWidgetItem({tlcore::DesignedModeCaptions().first()}));
    panelColumn->addWidget(TreeView1, 1);

    Panel1->resize(treePanelWidth, Panel1->height());
    return Panel1;
}

QTreeView* TForm1::buildSongList() {
    songListModel_ = new SongListModel(this);
    SongPlayList = new QTreeView(this);
    SongPlayList->setObjectName(QStringLiteral("SongPlayList"));
    SongPlayList->setModel(songListModel_);
    SongPlayList->setRootIsDecorated(false);
    SongPlayList->setItemsExpandable(false);
    SongPlayList->setUniformRowHeights(true);  // constant-time layout for long lists
    SongPlayList->setAllColumnsShowFocus(true);
    SongPlayList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SongPlayList->setSelectionBehavior(QAbstractItemView::SelectRows);
    SongPlayList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SongPlayList->setContextMenuPolicy(Qt::PreventContextMenu);
    setBaseColour(SongPlayList, songListColour);
    QHeaderView* header = SongPlayList->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < static_cast<int>(std::size(columnWidths)); ++column) {
        if (columnWidths[column] > 0) header->resizeSection(column, columnWidths[column]);
    }
    header->setSectionResizeMode(SongListModel::SongIdColumn, QHeaderView::Fixed);
    return SongPlayList;
}

void TForm1::connectControlEvents() {
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Select);
    // Only the user's typing, not the text an item choice puts there.
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, &TForm1::ComboBox1Change);
    // The guarded selection model replaced the tree's own one, whose signals
    // QTreeWidget had connected; the window listens to the model in use.
    connect(TreeView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TForm1::TreeView1Change);
    connect(menus_.N6, &QAction::triggered, this, &TForm1::N6Click);
    connect(menus_.Backup, &QAction::triggered, this, &TForm1::BackupClick);
    connect(menus_.Restore, &QAction::triggered, this, &TForm1::RestoreClick);
    connectPlayerEvents();
    connect(menus_.CopyTodisk, &QAction::triggered, this, &TForm1::CopyTodiskClick);
    // The main menu's entry clicks the song list's, so the same conditions apply.
    connect(menus_.CopyTo1, &QAction::triggered, menus_.CopyTodisk, &QAction::trigger);
    connect(menus_.N7, &QAction::triggered, this, &TForm1::N7Click);
    connectSongInfoCommands();
    connectDeleteSongsCommands();
    connectPlaylistCommands();
    connectAddSongsCommands();
    watchContextMenuEvents();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == iPodInfo && event->type() == QEvent::Resize) iPodInfoResize();
    if (contextMenuEventFilter(watched, event)) return true;
    if (treeKeyEventFilter(watched, event)) return true;
    if (playerEventFilter(watched, event)) return true;
    return QMainWindow::eventFilter(watched, event);
}

// The fold images keep 3 pixels to the strip's right edge; the status text
// starts at its designed place unless a long capacity text reaches past it.
void TForm1::iPodInfoResize() {
    TmpMsg->move(qMax(205, InfoMessage->geometry().right() + 12), 3);
    for (QLabel* image : {ShowMp3, HideMp3})
        image->move(iPodInfo->width() - image->width() - 3, 2);
    if (playerRow_) playerRow_->resize(iPodInfo->width(), playerRow_->height());
    // The copy's progress sits left of the fold images.
    constexpr int progressWidth = 220;
    CopyProgress->setGeometry(ShowMp3->x() - progressWidth - 6, 1, progressWidth,
                              DeviceStripHeight - 2);
}

}  // namespace tlapp
