#pragma once

#include <QString>

namespace tlmedia {

// The texts MediaInfo gives for an AAC (".m4a") or MPEG-4 (".mp4") file, each
// the answer to one query; empty when the file has no such value or could not
// be opened.
struct TMp4INFO {
    QString Title{};          // "General;%Title%"
    QString Performer{};      // "General;%Performer%"
    QString Album{};          // "General;%Album%"
    QString EncodedDate{};    // "General;%Encoded_Date%"
    QString Comment{};        // "General;%Comment%"
    QString TrackPosition{};  // "General;%Track/Position%"
    QString BitRate{};        // "General;%BitRate%"
    QString SamplingRate{};   // the first audio stream's: "Audio;%SamplingRate%\n", first line
    QString PlayTime{};       // "General;%PlayTime%", milliseconds
    QString AudioCount{};     // "General;%AudioCount%": how many audio streams the file has
    bool opened = false;      // MediaInfo could open the file
};

// Asks MediaInfo for the texts. Non-ASCII file names need a UTF-8
// character-type locale (LC_CTYPE), which the programs set at start-up.
TMp4INFO ReadMp4Info(const QString& fileName);

}  // namespace tlmedia
