#pragma once
// Passwords in memory: the buffer that held one is overwritten with zeros before it is let go, so that
// no copy of a typed password stays behind in freed memory.

#include <QByteArray>
#include <QString>

namespace darvel {

// Overwrites the whole buffer the text holds (the spare room before and after the characters included)
// with zeros, then empties the text. Every copy that shares the buffer is overwritten with it: a copy
// of a password is the password. Characters the program does not own (a QStringLiteral, fromRawData)
// are never written; the text is only emptied.
void WipeText(QString& text);
// The same for bytes (the UTF-8 form of a password).
void WipeBytes(QByteArray& bytes);
// Lets go of a copy of a password: WipeText when no other text shares the buffer (this is the last
// copy), otherwise only empties the text, since another holder (the session, or the caller that handed
// the text in) still keeps it.
void DropText(QString& text);
// Whether the two texts share one buffer (an implicit copy), so that wiping one wipes the other.
bool SharesBuffer(const QString& a, const QString& b);
// A copy of the text in a buffer of its own, so that the buffer it came from can be wiped.
QString PrivateCopy(const QString& text);

// Lets go of a password when the scope ends, whichever way it ends (an exception included): bytes are
// wiped, a text is dropped (DropText).
class WipedOnExit {
  public:
    explicit WipedOnExit(QByteArray& bytes) : m_bytes(&bytes) {}
    explicit WipedOnExit(QString& text) : m_text(&text) {}
    ~WipedOnExit();
    WipedOnExit(const WipedOnExit&) = delete;
    WipedOnExit& operator=(const WipedOnExit&) = delete;

  private:
    QByteArray* m_bytes = nullptr;
    QString* m_text = nullptr;
};

} // namespace darvel
