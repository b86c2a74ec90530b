#include "media/Mp4InfoType.h"

// MediaInfo's header uses size_t without including what declares it.
#include <MediaInfoDLL/MediaInfoDLL_Static.h>
#include <cstddef>

#include <string>

namespace tlmedia {

namespace {

struct Query {
    QString TMp4INFO::*field;
    const wchar_t* text;
};

// The sampling rate belongs to the audio stream (the general stream answers
// empty); one line per audio stream, so that a second stream's rate cannot run
// into the first one's digits.
constexpr Query Queries[] = {
    {&TMp4INFO::Title, L"General;%Title%"},
    {&TMp4INFO::Performer, L"General;%Performer%"},
    {&TMp4INFO::EncodedDate, L"General;%Encoded_Date%"},
    {&TMp4INFO::Album, L"General;%Album%"},
    {&TMp4INFO::TrackPosition, L"General;%Track/Position%"},
    {&TMp4INFO::Comment, L"General;%Comment%"},
    {&TMp4INFO::BitRate, L"General;%BitRate%"},
    {&TMp4INFO::SamplingRate, L"Audio;%SamplingRate%\\n"},
    {&TMp4INFO::PlayTime, L"General;%PlayTime%"},
    {&TMp4INFO::AudioCount, L"General;%AudioCount%"},
};

QString FirstLine(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
        ++end;
    return text.left(end);
}

class MediaInfoHandle {
public:
    MediaInfoHandle() : handle_(MediaInfo_New()) {}
    ~MediaInfoHandle() {
        if (handle_) {
            MediaInfo_Close(handle_);
            MediaInfo_Delete(handle_);
        }
    }
    MediaInfoHandle(const MediaInfoHandle&) = delete;
    MediaInfoHandle& operator=(const MediaInfoHandle&) = delete;

    bool Open(const QString& fileName) {
        // wchar_t is UTF-32 on Linux.
        const std::wstring name = fileName.toStdWString();
        return handle_ && MediaInfo_Open(handle_, name.c_str()) != 0;
    }

    // The option is set on this handle, not globally, so that two readers on
    // different threads cannot swap their queries.
    QString Ask(const wchar_t* query) {
        MediaInfo_Option(handle_, L"Inform", query);
        const wchar_t* answer = MediaInfo_Inform(handle_, 0);
        return answer ? QString::fromWCharArray(answer) : QString();
    }

private:
    void* handle_;
};

}  // namespace

TMp4INFO ReadMp4Info(const QString& fileName) {
    TMp4INFO info;
    MediaInfoHandle mediaInfo;
    if (!mediaInfo.Open(fileName)) return info;
    info.opened = true;
    for (const Query& query : Queries)
        info.*query.field = mediaInfo.Ask(query.text);
    info.SamplingRate = FirstLine(info.SamplingRate);
    return info;
}

}  // namespace tlmedia
