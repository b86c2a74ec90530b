#include "platform/audio/AudioDecoder.h"

#include "platform/audio/Mp3Decoder.h"
#include "platform/audio/WavDecoder.h"

namespace platform {

OpenedDecoder OpenAudioDecoder(const QString& path) {
    OpenedDecoder opened;
    // By name, not by content: PCM data read as MPEG would find false frames.
    if (path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive))
        opened.decoder = WavDecoder::open(path, opened.errorCode);
    else
        opened.decoder = Mp3Decoder::open(path, opened.errorCode);
    return opened;
}

}  // namespace platform
