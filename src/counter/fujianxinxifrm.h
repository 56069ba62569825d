#pragma once
// "准备付件物品的详细信息": the read-only detail of one listed item of the hand-out window.
// The caller fills the twenty edits and shows it; nothing is read back. Made once and kept.
#include <QDialog>
#include <QStringList>
#include <array>

class QLineEdit;

namespace yl {

class App;

class Tfujianxinxi : public QDialog {
  Q_OBJECT
 public:
  explicit Tfujianxinxi(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("准备付件物品的详细信息"); }
  // The captions of the edits, left column first: "存放位置：" … "备注(瑕疵)：".
  static QStringList labels();

  // Edit1 … Edit20 in the order of labels().
  std::array<QLineEdit*, 20> edits{};
  QLineEdit* edit(const QString& label) const;  // by caption, with or without "："
  void setValues(const QStringList& values);    // in the order of labels()

 protected:
  void showEvent(QShowEvent* e) override;
};

}  // namespace yl
