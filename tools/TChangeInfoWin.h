#pragma once
// The song information dialog: the title, album, artist, genre, comment,
// composer and rating of one song of the song list, and, for an MP3 file on
// the device, whether its ID3 tags are written too. The dialog asks the
// application core to save (the tag write and the database rewrite run off
// the GUI thread) and shows the outcome; it writes nothing itself.
#include "db/TSongInfo.h"
#include "edit/TSongInfoType.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tlcore {
class LibrarySession;
struct JobFailure;
}  // namespace tlcore

namespace tltools {

class RatingStars;

class TChangeInfoWin final : public QDialog {
    Q_OBJECT
public:
    // The edit fields take at most this many typed characters.
    static constexpr int kTypedLength = 30;

    // FormCreate: the controls, the genre list and the captions.
    explicit TChangeInfoWin(tlcore::LibrarySession& session, QWidget* parent = nullptr);

    // Opening (ChangeInfo1Click): the fields from the song list's row (the
    // record behind it), the file on the device, and the size and rating of
    // the song's record in the catalogue (0 when it has none).
    void FillFrom(const tldb::TSongInfo& row);
    // The dialog's file: the song's file on the device; empty when it is not
    // there (or its location leads out of the device).
    const QString& songFile() const { return songFile_; }

    // OK and Cancel.
    void Button1Click();
    void Button2Click();

    qint32 SongFileSize() const { return songFileSize_; }

    // The controls, under their design names.
    QWidget* Panel1 = nullptr;
    QLineEdit* Edit2 = nullptr;  // title
    QLineEdit* Edit3 = nullptr;  // album
    QLineEdit* Edit4 = nullptr;  // artist
    QComboBox* GenreComboBox = nullptr;
    QLineEdit* Edit7 = nullptr;       // composer
    QPlainTextEdit* Memo1 = nullptr;  // comment
    QCheckBox* saveID = nullptr;
    RatingStars* SRating = nullptr;
    QPushButton* Button1 = nullptr;  // OK
    QPushButton* Button2 = nullptr;  // Cancel

signals:
    // OK's work is done: the core's catalogue holds the song's new values.
    void songInfoSaved();

protected:
    // Escape or closing while OK's work runs would drop its outcome.
    void reject() override;
    // FormShow: "Save ID3 Info" is offered for an existing MP3 file only.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void captionControls();
    void FormShow();
    tledit::TSongInfoType songInfoType() const;
    void onSaved();
    void onSaveFailed(const tlcore::JobFailure& failure);

    tlcore::LibrarySession& session_;
    QList<QLabel*> labels_;
    QString trackIdText_;
    QString fileType_;
    QString location_;
    QString songFile_;
    qint32 songFileSize_ = 0;
    bool saving_ = false;
};

}  // namespace tltools
