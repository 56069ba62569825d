#pragma once
// The preview window of reports: one page at a time, laid out when it is shown, so a
// report of thousands of pages opens at once (its page count comes from the plan of the
// layout, not from drawing every page first). The operator pages through it and prints
// from it through the system's print dialog.
#include <QDialog>
#include <memory>

#include "platform/report.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace yl {

class Dialogs;

class ReportPreview : public QDialog {
  Q_OBJECT
 public:
  ReportPreview(const Report& report, Dialogs& dialogs, QWidget* parent = nullptr);
  ~ReportPreview() override;

  int pageCount() const;
  int currentPage() const { return page_; }  // 0-based
  void showPage(int index);
  // The page as shown (for tests and for grabbing).
  const QImage& pageImage() const { return image_; }

 private:
  void render();
  void print();

  Report report_;
  ReportLayout layout_;
  Dialogs& dialogs_;
  int page_ = 0;
  QImage image_;
  QLabel* pageView_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QSpinBox* zoom_ = nullptr;
  QPushButton* first_ = nullptr;
  QPushButton* prev_ = nullptr;
  QPushButton* next_ = nullptr;
  QPushButton* last_ = nullptr;
};

}  // namespace yl
