/*
 * Hashes and checks operator passwords with PBKDF2-SHA256 over the password with its ASCII case
 * folded. hashPassword writes four '$'-separated fields: the scheme, the iteration count, the hex
 * salt and the hex key. verifyPassword parses those fields back and reruns the derivation with the
 * stored count and salt. A change to kIterations therefore leaves older hashes checkable.
 */
#include "shell/passwords.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace yl {

namespace {

const QLatin1String kScheme("pbkdf2-sha256");
constexpr int kIterations = 60000;
constexpr int kKeyLength = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, foldAsciiCase(password).toUtf8(),
                                            salt, iterations, kKeyLength);
}

// Equal length inputs compared without an early exit.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

QString hashPassword(const QString& password) {
  // The 16 salt bytes are filled as four 32-bit words from the system generator, from salt.data()
  // up to salt.data() + 16.
  QByteArray salt(16, Qt::Uninitialized);
  QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(salt.data()),
                                       reinterpret_cast<quint32*>(salt.data() + salt.size()));
  const QByteArray key = derive(password, salt, kIterations);
  return QStringLiteral("%1$%2$%3$%4")
      .arg(kScheme)
      .arg(kIterations)
      .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
}

bool verifyPassword(const QString& typed, const QString& stored) {
  if (stored.isEmpty()) return typed.isEmpty();
  const QStringList parts = stored.split(QLatin1Char('$'));
  // A value without four fields, or with another scheme, is an older plain-text password and is
  // compared as text after folding.
  if (parts.size() != 4 || parts[0] != kScheme) return foldAsciiCase(typed) == foldAsciiCase(stored);
  bool ok = false;
  const int iterations = parts[1].toInt(&ok);
  if (!ok || iterations <= 0) return false;
  const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
  const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
  // A bad hex field decodes short, so a key that is not 32 bytes, or an empty salt, is refused
  // before any derivation.
  if (salt.isEmpty() || expected.size() != kKeyLength) return false;
  return sameBytes(derive(typed, salt, iterations), expected);
}

}  // namespace yl
