#include "script/standard_streams.h"

#include <QIODevice>

namespace hydrolark::script {

BoundedRead ReadAtMost(QFile& file, qint64 limit, QByteArray& bytes) {
    // A pipe hands its data over in pieces.
    QByteArray read;
    while (read.size() <= limit) {
        const QByteArray chunk = file.read(limit + 1 - read.size());
        if (chunk.isEmpty()) {
            break;
        }
        read += chunk;
    }
    if (file.error() != QFileDevice::NoError) {
        return BoundedRead::Unreadable;
    }
    if (read.size() > limit) {
        return BoundedRead::TooLarge;
    }
    bytes = std::move(read);
    return BoundedRead::Ok;
}

bool OpenStandardInput(QFile& file) {
    constexpr int kStandardInputHandle = 0;
    return file.open(kStandardInputHandle, QIODevice::ReadOnly);
}

void WriteBytes(QTextStream& out, const char* data, qint64 size) {
    QIODevice* device = out.device();
    if (device == nullptr) {
        // A stream on a text in memory (the tests' own) takes them as Latin-1,
        // one character a byte.
        out << QString::fromLatin1(data, size);
        return;
    }
    out.flush();
    if (device->write(data, size) != size) {
        out.setStatus(QTextStream::WriteFailed);
    }
}

}  // namespace hydrolark::script
