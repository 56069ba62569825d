#pragma once
// Another program holding the shop file, a viewer, a copy tool or a script left open: the
// sqlite3 program, inside a transaction of its own that it has begun and not yet ended.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

namespace yl::test {

class OtherProgram {
 public:
  // What the other program has done when the test goes on.
  static constexpr const char* kReading = "BEGIN;\nSELECT count(*) FROM 操作员;\n";
  static constexpr const char* kWriting = "BEGIN;\nINSERT INTO 会员信息 (会员卡号) VALUES ('OTHER');\n";
  static constexpr const char* kExclusive = "BEGIN EXCLUSIVE;\n";

  // Starts sqlite3 on `file` and returns once it has run `statements`.
  OtherProgram(const QString& file, const char* statements) {
    process_.start(QStringLiteral("sqlite3"), {file});
    EXPECT_TRUE(process_.waitForStarted()) << "the sqlite3 program does not start";
    process_.write(statements);
    process_.write("SELECT 'done';\n");
    QByteArray said;
    while (!said.contains("done") && process_.waitForReadyRead(10000))
      said += process_.readAllStandardOutput();
    EXPECT_TRUE(said.contains("done")) << "the sqlite3 program did not answer";
    EXPECT_EQ(process_.readAllStandardError(), QByteArray()) << "the sqlite3 program failed";
  }
  ~OtherProgram() { end("ROLLBACK;\n"); }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  // Ends the transaction with `statement` ("COMMIT;\n") and the program; returns what it said
  // went wrong, empty when nothing did.
  QByteArray end(const char* statement) {
    if (process_.state() == QProcess::NotRunning) return {};
    process_.write(statement);
    process_.write(".quit\n");
    process_.closeWriteChannel();
    if (!process_.waitForFinished(10000)) process_.kill();
    return process_.readAllStandardError();
  }

 private:
  QProcess process_;
};

}  // namespace yl::test
