#pragma once
// Search initials of a name: 皮肤护理 → PFHL, so the price list and the item pickers find an
// item by typing a few letters.
#include <QByteArray>
#include <QString>

namespace yl {

// Scans the GBK bytes of `text`: a two-byte pair inside the common-character block (B0A1 to
// D7F9, in pinyin order) becomes the upper-case initial of its reading; any other byte is
// kept as it is. ASCII letters, digits and signs therefore stay unchanged (VIP烫发 → VIPTF),
// and rarer characters outside that block are kept byte by byte. A character GBK lacks
// (𠮷祥烫发 → 𠮷XTF) is kept as it is.
QString PinyinInitials(const QString& text);
// The same rule on GBK bytes.
QByteArray PinyinInitialsOfGbk(const QByteArray& bytes);

}  // namespace yl
