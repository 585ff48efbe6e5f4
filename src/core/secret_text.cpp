#include "core/secret_text.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <string.h>
#endif

namespace darvel {

namespace {

// Zeros over the whole allocation's characters: the free room before the first, the characters, the
// free room after them and the terminating zero kept after the capacity.
template <typename T> void wipeBuffer(QArrayDataPointer<T>& d) {
    if (!d.d_ptr())
        return; // static or raw data: not ours to write
    T* start = d.data() - d.freeSpaceAtBegin();
    // A store the compiler may not drop although the buffer is freed right after.
    const size_t bytes = size_t(d.constAllocatedCapacity() + 1) * sizeof(T);
#ifdef _WIN32
    SecureZeroMemory(start, bytes);
#else
    explicit_bzero(start, bytes);
#endif
}

} // namespace

void WipeText(QString& text) {
    wipeBuffer(text.data_ptr());
    text = QString();
}

void WipeBytes(QByteArray& bytes) {
    wipeBuffer(bytes.data_ptr());
    bytes = QByteArray();
}

bool SharesBuffer(const QString& a, const QString& b) {
    return a.data_ptr().isSharedWith(b.data_ptr());
}

void DropText(QString& text) {
    if (text.data_ptr().isShared())
        text = QString(); // static data, or a buffer another text still holds
    else
        WipeText(text);
}

WipedOnExit::~WipedOnExit() {
    if (m_bytes)
        WipeBytes(*m_bytes);
    if (m_text)
        DropText(*m_text);
}

QString PrivateCopy(const QString& text) {
    return text.isNull() ? QString() : QString(text.constData(), text.size());
}

} // namespace darvel
