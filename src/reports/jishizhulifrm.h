#pragma once
// Technicians and assistants: one list of each with its add and delete. Made once and kept;
// each showing reads both lists afresh.
#include <QDialog>

class QGroupBox;
class QMenu;
class QPushButton;

namespace yl {

class App;
class DataGrid;

class Tjishizhuli : public QDialog {
  Q_OBJECT
 public:
  explicit Tjishizhuli(App& app, QWidget* parent = nullptr);
  static QString caption() { return QStringLiteral("技师、助理档案管理"); }

  void reload();

  QGroupBox* GroupBox1 = nullptr;  // 技师档案管理
  DataGrid* DBGridEh1 = nullptr;   // 技师列表
  QPushButton* BitBtn1 = nullptr;  // 新增 (technician)
  QPushButton* BitBtn2 = nullptr;  // 删除 (technician)
  QMenu* PopupMenu1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;  // 助理档案管理
  DataGrid* DBGridEh2 = nullptr;   // 助理列表
  QPushButton* BitBtn3 = nullptr;  // 新增 (assistant)
  QPushButton* BitBtn4 = nullptr;  // 删除 (assistant)
  QMenu* PopupMenu2 = nullptr;

 public slots:
  void BitBtn1Click();
  void BitBtn2Click();
  void BitBtn3Click();
  void BitBtn4Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void deleteCurrent(DataGrid* grid, const QString& kind);

  App& app_;
};

}  // namespace yl
