#include "ZNTVantoryCSVFile.h"

#include <QFile>
#include <QStringDecoder>

#include <cstring>

namespace ZNTVantoryCSVFile {

std::optional<QString> readUTF8(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return std::nullopt;
    }
    const auto notUTF8 = [&] {
        *error = QStringLiteral("The file \u201c%1\u201d is not valid UTF-8 text.").arg(path);
        return std::nullopt;
    };
    // UTF-8 never takes fewer bytes than UTF-16 takes code units; a file that is no regular
    // file (and tells no size) grows the text as it comes.
    QString text;
    text.reserve(file.size());
    // The file's byte order mark is dropped below; the decoder keeps every U+FEFF, even one
    // that starts a piece.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    constexpr qsizetype kPiece = 1 << 20;
    QByteArray piece(kPiece + 4, Qt::Uninitialized);
    qsizetype carried = 0; // bytes of a letter that the last piece cut
    bool first = true;
    for (;;) {
        const qint64 read = file.read(piece.data() + carried, kPiece);
        if (read < 0) {
            *error = file.errorString();
            return std::nullopt;
        }
        const qsizetype size = carried + qsizetype(read);
        if (read == 0) {
            if (carried > 0)
                return notUTF8();
            break;
        }
        // Up to the start of a letter the piece does not hold whole.
        qsizetype whole = size;
        for (qsizetype back = 1; back <= 3 && back <= size; ++back) {
            const uchar b = uchar(piece.at(size - back));
            if ((b & 0xC0) == 0x80)
                continue;
            const qsizetype length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            if (length > back)
                whole = size - back;
            break;
        }
        QByteArrayView bytes(piece.constData(), whole);
        if (first && bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        first = false;
        // Each piece ends with a whole letter, so the decoder carries nothing from one to the
        // next and finds every stray, overlong or cut sequence, surrogate and code point past
        // U+10FFFF in the piece it reads.
        const qsizetype start = text.size();
        text.resize(start + bytes.size());
        QChar *end = decoder.appendToBuffer(text.data() + start, bytes);
        if (decoder.hasError())
            return notUTF8();
        text.truncate(end - text.constData());
        carried = size - whole;
        std::memmove(piece.data(), piece.constData() + whole, size_t(carried));
    }
    // Room left by letters of several bytes goes back.
    if (text.capacity() - text.size() > text.size() / 8)
        text.squeeze();
    return text;
}

} // namespace ZNTVantoryCSVFile
