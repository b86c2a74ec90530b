/*
 * Edits one song's texts and rating in a frameless, translucent, application-modal dialog that
 * deletes itself on close. FillFrom loads a song-list row and looks up the catalogue record with
 * the same track id for its size and rating. Showing the dialog centres it and decides whether the
 * tag option is enabled. OK checks the title, builds a SongInfoJob from the fields and hands it to
 * the session, then locks the dialog until the job finishes or fails; Cancel clears the fields and
 * closes.
 */
#include "tools/TChangeInfoWin.h"

#include "core/LibrarySession.h"
#include "core/SongInfoJobs.h"
#include "edit/RewriteSongInfoWithTags.h"
#include "edit/SongFileOnDevice.h"
#include "language/Multilanguage.h"
#include "media/Id3TagWriterTexts.h"
#include "media/Id3v1Genres.h"
#include "platform/Dialogs.h"
#include "tools/RatingStars.h"
#include "tools/TypingLimit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace tltools {
namespace {

using tllang::Translate;

constexpr int kDialogWidth = 246;
constexpr int kDialogHeight = 315;
constexpr double kOpacity = 200.0 / 255.0;

// The labels' language keys, in row order ("Ablum" is the key as designed).
const char* const kLabelKeys[] = {
    "Title :", "Ablum :", "Artist :", "Genre :", "Composer :", "Comment :", "Rating :"};

QLineEdit* NewLineEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(name));
    LimitTyping(edit, TChangeInfoWin::kTypedLength);
    return edit;
}

}  // namespace

TChangeInfoWin::TChangeInfoWin(tlcore::LibrarySession& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), session_(session) {
    setObjectName(QStringLiteral("ChangeInfoWin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowOpacity(kOpacity);
    setFixedSize(kDialogWidth, kDialogHeight);
    // Controls come first because captionControls walks labels_, which buildControls fills. The
    // language must also be loaded before its keys are looked up.
    buildControls();
    tllang::LoadLanguage();
    captionControls();
}

void TChangeInfoWin::buildControls() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setMouseTracking(true);
    // Mouse moves over the panel reach eventFilter, which restores the shown rating after a star
    // preview.
    Panel1->installEventFilter(this);
    outer->addWidget(Panel1);

    Edit2 = NewLineEdit(Panel1, "Edit2");
    Edit3 = NewLineEdit(Panel1, "Edit3");
    Edit4 = NewLineEdit(Panel1, "Edit4");
    GenreComboBox = new QComboBox(Panel1);
    GenreComboBox->setObjectName(QStringLiteral("GenreComboBox"));
    GenreComboBox->setEditable(true);
    GenreComboBox->setInsertPolicy(QComboBox::NoInsert);
    // An empty first entry comes before the ID3v1 genre names, and NoInsert keeps typed genres out
    // of the list.
    GenreComboBox->addItem(QString());
    GenreComboBox->addItems(tlmedia::Id3v1GenreNames());
    Edit7 = NewLineEdit(Panel1, "Edit7");
    Memo1 = new QPlainTextEdit(Panel1);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LimitTyping(Memo1, kTypedLength);
    SRating = new RatingStars(Panel1);
    saveID = new QCheckBox(Panel1);
    saveID->setObjectName(QStringLiteral("saveID"));
    Button1 = new QPushButton(Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto* grid = new QGridLayout(Panel1);
    // Row order matches kLabelKeys index for index, so the seven labels get the right captions:
    // title, album, artist, genre, composer, comment and rating.
    const QList<QWidget*> fields{Edit2, Edit3, Edit4, GenreComboBox, Edit7, Memo1, SRating};
    for (int row = 0; row < fields.size(); ++row) {
        auto* label = new QLabel(Panel1);
        label->setObjectName(QStringLiteral("StaticText%1").arg(row + 1));
        labels_.append(label);
        grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(fields[row], row, 1);
    }
    // The checkbox sits under the fields in the value column, and the buttons span both columns
    // below it.
    grid->addWidget(saveID, int(fields.size()), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, int(fields.size()) + 1, 0, 1, 2);

    connect(Button1, &QPushButton::clicked, this, &TChangeInfoWin::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TChangeInfoWin::Button2Click);
}

void TChangeInfoWin::captionControls() {
    for (int row = 0; row < labels_.size(); ++row)
        labels_[row]->setText(Translate(QLatin1StringView(kLabelKeys[row])));
    saveID->setText(Translate(QStringLiteral("Save ID3 Info")));
    Button1->setText(Translate(QStringLiteral("OK")));
    Button2->setText(Translate(QStringLiteral("Cancel")));
}

void TChangeInfoWin::FillFrom(const tldb::TSongInfo& row) {
    SetWholeText(Edit2, row.Title());
    SetWholeText(Edit3, row.Album());
    SetWholeText(Edit4, row.Artist());
    GenreComboBox->setEditText(row.Genre());
    SetWholeText(Memo1, row.Comment());
    SetWholeText(Edit7, row.Composer());
    trackIdText_ = row.TrackIdText();
    fileType_ = row.FileType();
    location_ = row.Location();
    songFile_ = tledit::SongFileOnDevice(session_.IpodDrive(), location_);
    // The window text is the file's path (the window shows no caption).
    setWindowTitle(songFile_);
    songFileSize_ = 0;
    int rating = 0;
    // The first catalogue record with the same track id supplies the size and rating; with no
    // match, both stay 0.
    for (const tldb::TSongInfo& song : session_.catalogue().SongList) {
        if (song.TrackIdText() != trackIdText_) continue;
        songFileSize_ = song.FileSize;
        rating = song.Rating;
        break;
    }
    SRating->setRating(rating);
}

void TChangeInfoWin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog is centred on the primary screen's free area; with no screen, its position is
    // left as it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void TChangeInfoWin::FormShow() {
    // An empty songFile_ (file not found on the device) keeps the box disabled without asking
    // about tags.
    saveID->setEnabled(!songFile_.isEmpty() && tledit::CanWriteSongTags(songFile_));
}

bool TChangeInfoWin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::MouseMove) SRating->Panel1MouseMove();
    return QDialog::eventFilter(watched, event);
}

tledit::TSongInfoType TChangeInfoWin::songInfoType() const {
    tledit::TSongInfoType info;
    info.Artist = Edit4->text();
    info.Composer = Edit7->text();
    info.Album = Edit3->text();
    info.Genre = GenreComboBox->currentText();
    info.Comment = Memo1->toPlainText();
    info.Title = Edit2->text();
    info.FileType = fileType_;
    info.Location = location_;
    info.FileSize = songFileSize_;
    return info;
}

void TChangeInfoWin::Button1Click() {
    if (saving_) return;
    if (Edit2->text().isEmpty()) {
        // Shown as designed, without a lookup in the language file.
        platform::dialogs().showMessage(QStringLiteral("Song's Title isn't empty!"), QString(),
                                        platform::MessageIcon::Warning);
        return;
    }
    const bool writeTags =
        saveID->isEnabled() && saveID->isChecked() && tledit::CanWriteSongTags(songFile_);
    if (writeTags) {
        // A genre of the list is written as the list spells it.
        GenreComboBox->setEditText(tlmedia::Id3v1GenreSpelling(GenreComboBox->currentText()));
    }
    // With no database path, nothing is saved and the dialog stays open without a message.
    if (session_.DbPath().isEmpty()) return;
    auto* job =
        new tlcore::SongInfoJob({session_.DbPath(), trackIdText_, songInfoType(), SRating->rating(),
                                 writeTags ? songFile_ : QString(), session_.catalogueSnapshot()});
    // The job is connected before Start, so its outcome reaches the dialog.
    connect(job, &tlcore::Job::finished, this, &TChangeInfoWin::onSaved);
    connect(job, &tlcore::Job::failed, this, &TChangeInfoWin::onSaveFailed);
    // While another job holds the library the dialog stays; OK can be pressed again.
    if (!session_.Start(job)) return;
    // Only a started job locks the dialog: saving_ makes OK, Cancel and reject do nothing until
    // onSaved or onSaveFailed.
    saving_ = true;
    Button1->setEnabled(false);
    Button2->setEnabled(false);
}

void TChangeInfoWin::onSaved() {
    saving_ = false;
    emit songInfoSaved();
    // The signal goes out before accept closes the dialog.
    accept();
}

void TChangeInfoWin::onSaveFailed(const tlcore::JobFailure& failure) {
    saving_ = false;
    Button1->setEnabled(true);
    Button2->setEnabled(true);
    // The window title, which is the song file's path, becomes the message's caption, and the
    // dialog stays open for another try.
    platform::dialogs().showMessage(failure.message, windowTitle(), platform::MessageIcon::Error);
}

void TChangeInfoWin::reject() {
    if (!saving_) QDialog::reject();
}

// Does nothing while a save runs; otherwise it empties every text field and the genre, then
// rejects.
void TChangeInfoWin::Button2Click() {
    if (saving_) return;
    Edit2->clear();
    Edit3->clear();
    Edit4->clear();
    GenreComboBox->setEditText(QString());
    Memo1->clear();
    Edit7->clear();
    reject();
}

}  // namespace tltools
