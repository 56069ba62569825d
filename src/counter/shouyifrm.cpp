/*
 * Builds the front counter window, wires its controls, resets it to a fresh order on each showing,
 * and routes key, focus and mouse events of its boxes to the window's handlers. The constructor
 * runs buildWindow and then wireHandlers, which connects to the controls setupUi has made. open
 * shows the window that App's form<Tshouyi>() returns, or brings it forward. A showing made by the
 * program runs FormShow, which empties the screen first and then reads the order number, serial
 * and staff lists, each read on its own. eventFilter is the one entry for the watched boxes, and
 * layOutEntryDate with placeEntryDatePicker keeps the entry-date box the same overall height with
 * or without the preview button.
 */
#include "counter/shouyifrm.h"

#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include "core/settingkeys.h"
#include "core/sql.h"
#include "counter/intakequeries.h"
#include "counter/intakesettings.h"
#include "counter/orderids.h"
#include "counter/tags.h"
#include "platform/app.h"
#include "platform/datagrid.h"
#include "platform/errors.h"
#include "platform/formparts.h"
#include "platform/keys.h"
#include "platform/linklabel.h"
#include "platform/listchoice.h"
#include "platform/radiogroup.h"
#include "platform/showing.h"
#include "platform/stringgrid.h"
#include "shell/shellqueries.h"

namespace yl {

namespace {

const QString kYes = QStringLiteral("是");

// The 录入日期 box: its height and its date's top, with and without "不预览直接打印" below it.
// The box and the button together are as high as the box alone, so nothing beside them moves.
constexpr int kEntryDateHeightPreview = 54;
constexpr int kEntryDatePickerTopPreview = 21;
constexpr int kEntryDateHeight = 83;
constexpr int kEntryDatePickerTop = 33;
// Margin left and right of the date picker inside the box; the box's minimum width adds it twice
// to the picker's preferred width.
constexpr int kEntryDateSide = 8;

}  // namespace

// wireHandlers installs filters on, and connects to, the controls that setupUi creates in
// buildWindow, so it must come after it.
Tshouyi::Tshouyi(App& app, QWidget* parent) : QWidget(parent), app_(app) {
  setWindowFlag(Qt::Window);
  buildWindow();
  wireHandlers();
  // The left edge of the screen, 80 pixels from the top; where the screen's free area has less
  // room below that, the window is made smaller as it opens (platform/screenfit.h).
  resize(1270, 640);
  move(0, 80);
}

Tshouyi::~Tshouyi() = default;

void Tshouyi::say(const QString& text, Icon icon) {
  app_.dialogs().message(this, text, QStringLiteral("提示"), icon);
}

// A hidden window is shown, and its showEvent starts a fresh order; a window already visible keeps
// its order and is only raised.
void Tshouyi::open(App& app) {
  Tshouyi& w = app.form<Tshouyi>();
  if (!w.isVisible()) w.show();
  // Minimised with an order half entered: brought back as it was (no fresh order).
  if (w.isMinimized()) w.setWindowState((w.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  w.raise();
  w.activateWindow();
}

// ---- the window --------------------------------------------------------------------------------

void Tshouyi::buildWindow() {
  setupUi(this);
  QPushButton* const quick[] = {BitBtn15, BitBtn16, BitBtn17, BitBtn18, BitBtn19,
                                BitBtn20, BitBtn21, BitBtn22, BitBtn23, BitBtn24};
  // The array order gives the quick numbers: wireHandlers turns BitBtn15 into quickClick(1) and
  // BitBtn24 into quickClick(10).
  std::copy(std::begin(quick), std::end(quick), quickButtons);

  AdvStringGrid1->setGridSize(kLineColumns, kLineRows);
  AdvStringGrid1->setTitle(QStringLiteral("营    业    单"));
  AdvStringGrid1->setColumnTitles(lineTitles());
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  // Only the delete entry shows; the separator and the photo entry are made hidden but stay
  // connected.
  QAction* del = PopupMenu1->addAction(QStringLiteral("删除当前行"));
  del->setObjectName(QStringLiteral("N1"));
  connect(del, &QAction::triggered, this, &Tshouyi::deleteLine);
  QAction* sep = PopupMenu1->addSeparator();
  sep->setVisible(false);
  QAction* photo = PopupMenu1->addAction(QStringLiteral("拍多张照片"));
  photo->setVisible(false);
  connect(photo, &QAction::triggered, this, &Tshouyi::photoClick);
  AdvStringGrid1->setPopupMenu(PopupMenu1);

  // The result panels float over the window while a search is open.
  for (DataGrid* grid : {DBGridEh5, DBGridEh1}) {
    grid->setRowSelect(true);
    grid->setSortable(false);
  }
  DBGridEh5->setColumns({GridColumn(QStringLiteral("会员卡号"), QString(), 120),
                         GridColumn(QStringLiteral("会员姓名"), QString(), 120),
                         GridColumn(QStringLiteral("联系电话"), QString(), 160)});
  DBGridEh1->setColumns({GridColumn(QStringLiteral("顾客姓名"), QString(), 180),
                         GridColumn(QStringLiteral("联系电话"), QString(), 200)});
  buildReceiptParts();

  // Grid behaviour.
  AdvStringGrid1->setEditable([this](int col) {
    // With a count card, columns 6, 7 and 9 are read-only; otherwise only column 9 is.
    if (isCountCard()) return col != 6 && col != 7 && col != 9;
    return col != 9;
  });
  for (int c : {5, 6, 7, 8, 9, 15})
    AdvStringGrid1->setColumnFilter(c, [](QWidget* e) { SignedDecimalKeyFilter::install(e); });
  // Each drop-down and ComboBox5 is given a function, not a list; when called, it returns the
  // first column of every row of its query.
  auto names = [this](const BoundQuery& q) {
    QStringList l;
    for (const auto& r : rows(app_.db(), q)) l << r.value(0).toString();
    return l;
  };
  AdvStringGrid1->setDropDown(13, [names] { return names(distinctSalespeople()); });
  AdvStringGrid1->setDropDown(16, [names] { return names(distinctStaffOfKind(QStringLiteral("技师"))); });
  AdvStringGrid1->setDropDown(18, [names] { return names(distinctStaffOfKind(QStringLiteral("助理"))); });
  // Every remark ever stored, once, sorted: kept by the database as lines come and go.
  ComboBox5->setSource([names] { return names(storedRemarks()); });
  SignedDecimalKeyFilter::install(Edit12);
  SignedDecimalKeyFilter::install(Edit31);

  GroupBox18->setMinimumWidth(DateTimePicker2->sizeHint().width() + 2 * kEntryDateSide);
  // The button's height plus the layout spacing fills the difference between the two box heights:
  // with a spacing of 6 the button is 83 - 54 - 6 = 23 high, and 54 + 6 + 23 = 83.
  BitBtn14->setFixedHeight(kEntryDateHeight - kEntryDateHeightPreview - customerKind->spacing());
  // A resize of the box places the picker again through eventFilter.
  GroupBox18->installEventFilter(this);
  // The window starts without the preview button; FormShow lays the box out as the preview setting
  // says.
  layOutEntryDate(false);
}

void Tshouyi::wireHandlers() {
  // Each of these boxes is handled in eventFilter.
  for (QWidget* w :
       {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit8), static_cast<QWidget*>(Edit19),
        static_cast<QWidget*>(Edit7), static_cast<QWidget*>(Edit9), static_cast<QWidget*>(Edit10),
        static_cast<QWidget*>(Edit25), static_cast<QWidget*>(Edit5), static_cast<QWidget*>(ComboBox5)})
    w->installEventFilter(this);

  connect(RzRadioGroup1, &RadioGroup::itemIndexChanged, this, [this] { RzRadioGroup1Click(); });
  connect(Edit8, &QLineEdit::textChanged, this, [this] { Edit8Change(); });
  connect(Edit19, &QLineEdit::textChanged, this, [this] { Edit19Change(); });
  connect(DBGridEh5, &DataGrid::doubleClicked, this, &Tshouyi::pickMember);
  connect(DBGridEh5, &DataGrid::enterPressed, this, &Tshouyi::pickMember);
  connect(DBGridEh1, &DataGrid::doubleClicked, this, &Tshouyi::pickWalkIn);
  connect(DBGridEh1, &DataGrid::enterPressed, this, &Tshouyi::pickWalkIn);
  // The panels' own buttons only hide them; the search text stays.
  connect(BitBtn10, &QPushButton::clicked, GroupBox5, &QWidget::hide);
  connect(BitBtn11, &QPushButton::clicked, GroupBox20, &QWidget::hide);
  connect(DateTimePicker2, &QDateTimeEdit::dateTimeChanged, this, [this] { DateTimePicker2Change(); });
  connect(BitBtn14, &QPushButton::clicked, this, &Tshouyi::BitBtn14Click);
  connect(BitBtn7, &QPushButton::clicked, this, [this] { openArrearsSetting(app_, this); });
  connect(RzToolButton4, &QToolButton::clicked, this, [this] { openPriceMode(app_, this); });
  connect(BitBtn6, &QPushButton::clicked, this, [this] {
    Tjiange dlg(app_, this);
    app_.dialogs().exec(dlg);
    // After the dialog closes, the pick-up date is computed again from the current setting.
    DateTimePicker2Change();
  });
  connect(SpeedButton1, &QToolButton::clicked, this, &Tshouyi::SpeedButton1Click);
  connect(RzToolButton2, &QToolButton::clicked, this, &Tshouyi::photoClick);
  // The hidden line boxes keep their Enter chain and pickers.
  enterMovesTo(Edit16, Edit10);
  enterMovesTo(Edit11, Edit15);
  enterMovesTo(Edit15, ComboBox5);
  enterMovesTo(Edit21, Edit14);
  enterMovesTo(Edit14, ComboBox3);
  for (QWidget* w :
       {static_cast<QWidget*>(Edit16), static_cast<QWidget*>(Edit11), static_cast<QWidget*>(Edit15),
        static_cast<QWidget*>(Edit21), static_cast<QWidget*>(Edit14)})
    w->installEventFilter(this);
  connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);

  // Leaving the item or category box prices the item, also when a picker filled it and moved on.
  onLeavingField(Edit10, [this] {
    if (!Edit10->text().isEmpty()) itemLookup();
  });
  onLeavingField(Edit16, [this] { Edit16Exit(); });

  // Line entry.
  enterMovesTo(Edit10, ComboBox2);
  enterMovesTo(Edit12, ComboBox2);
  enterMovesTo(ComboBox2, AdvSpinEdit1);
  enterMovesTo(AdvSpinEdit1, ComboBox3);
  enterMovesTo(ComboBox3, ComboBox1);
  enterMovesTo(ComboBox1, ComboBox4);
  enterMovesTo(ComboBox4, ComboBox5);
  enterPresses(Edit31, BitBtn4);
  new ListChoice(ComboBox2, [this] { AdvSpinEdit1->setFocus(); });
  for (QComboBox* c : {ComboBox3, ComboBox1, ComboBox4})
    connect(c, &QComboBox::activated, this, [this] { Edit12->setFocus(); });
  new ListChoice(ComboBox5, [this] { BitBtn2Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, &Tshouyi::BitBtn2Click);
  connect(BitBtn1, &QPushButton::clicked, this, &Tshouyi::BitBtn1Click);
  // textEdited fires only for the user's typing, so the setText that drops leading and trailing
  // spaces does not run this again.
  connect(Edit25, &QLineEdit::textEdited, this, [this] {
    const QString t = Edit25->text().trimmed();
    if (t != Edit25->text()) Edit25->setText(t);
  });
  for (int i = 0; i < 10; ++i)
    connect(quickButtons[i], &QPushButton::clicked, this, [this, i] { quickClick(i + 1); });
  connect(Label10, &LinkLabel::clicked, this, &Tshouyi::Label10Click);
  connect(BitBtn4, &QPushButton::clicked, this, &Tshouyi::BitBtn4Click);
  connect(RzToolButton1, &QToolButton::clicked, this, &Tshouyi::RzToolButton1Click);
  connect(RzToolButton3, &QToolButton::clicked, this, &Tshouyi::deleteLine);
  connect(AdvStringGrid1, &StringGrid::cellEdited, this, &Tshouyi::cellEdited);
  connect(AdvStringGrid1, &StringGrid::cellSelected, this, [this] { cellSelected(); });
  // A press on the grid only reports a missing card; the press goes on either way.
  connect(AdvStringGrid1, &StringGrid::pressed, this, [this] { RequireLoadedCard(); });
}

// The button is hidden or shown and the box's height set before the picker is placed, since
// placeEntryDatePicker reads the button's visibility.
void Tshouyi::layOutEntryDate(bool preview) {
  BitBtn14->setVisible(preview);
  GroupBox18->setFixedHeight(preview ? kEntryDateHeightPreview : kEntryDateHeight);
  placeEntryDatePicker();
}

void Tshouyi::placeEntryDatePicker() {
  // isVisibleTo(this) follows the button's own setting while the window itself is hidden, as it is
  // when buildWindow lays the box out.
  const int top = BitBtn14->isVisibleTo(this) ? kEntryDatePickerTopPreview : kEntryDatePickerTop;
  DateTimePicker2->setGeometry(kEntryDateSide, top, GroupBox18->width() - 2 * kEntryDateSide,
                               DateTimePicker2->sizeHint().height());
}

// ---- show and close ------------------------------------------------------------------------------

void Tshouyi::showEvent(QShowEvent* e) {
  // FormShow runs only for showings that shownByProgram accepts.
  QWidget::showEvent(e);
  if (shownByProgram(this, e)) FormShow();
}

// The column widths are saved before the widget's own close handling.
void Tshouyi::closeEvent(QCloseEvent* e) {
  FormClose();
  QWidget::closeEvent(e);
}

void Tshouyi::FormShow() {
  const Settings s = app_.settings();
  // Saved widths come first. The fixed width of column 0 and the zero widths that hide columns 14,
  // 20 and 21 are set afterwards, so they win over any saved value.
  for (const auto& [col, width] : intakeColumnWidths(s)) AdvStringGrid1->setColumnWidth(col, width);
  AdvStringGrid1->setColumnWidth(0, 38);
  for (int c : {14, 20, 21}) AdvStringGrid1->setColumnWidth(c, 0);

  // The order left on the screen is abandoned: its tags are remembered until they are freed.
  for (const QString& tag : orderTags(lines_))
    if (!abandonedTags_.contains(tag)) abandonedTags_ << tag;
  // The screen is emptied first, whatever the database answers below: a read that fails
  // leaves an empty order, never the abandoned one.
  RzRadioGroup2->setItemIndex(0);
  const bool password = s.read(keys::NeedPassword) == kYes;
  Edit5->setEnabled(password);
  SpeedButton1->setText(password ? QStringLiteral("关闭密码验证") : QStringLiteral("开启密码验证"));
  readQuickCaptions();
  const bool photos = s.read(keys::Photo) != QStringLiteral("否");
  Label7->setText(photos ? QStringLiteral("已开启") : QStringLiteral("已关闭"));
  {
    QPalette p = Label7->palette();
    p.setColor(QPalette::WindowText, photos ? Qt::blue : Qt::red);
    Label7->setPalette(p);
  }
  // The button shows only when the preview setting reads exactly 是.
  layOutEntryDate(s.read(keys::Preview) == kYes);
  RadioGroup1->setItemIndex(0);

  {
    // The blocker keeps setDateTime from running DateTimePicker2Change. The call after it computes
    // the pick-up date once, even when the time set equals the one already shown and no change
    // signal would come.
    const QSignalBlocker block(DateTimePicker2);
    DateTimePicker2->setDateTime(app_.clock().now());
  }
  DateTimePicker2Change();

  AdvSpinEdit1->setValue(1);
  lines_.clear();
  AdvStringGrid1->clearLines();
  Label8->clear();
  LineSerial.clear();
  Label4->clear();

  emptyMemberFields();
  Edit7->clear();
  Edit9->clear();
  {
    // Blocked so that clearing the search boxes does not run a search and open a result panel.
    const QSignalBlocker b1(Edit8), b2(Edit19);
    Edit8->clear();
    Edit19->clear();
  }
  Edit4->clear();
  Edit30->clear();
  emptyLineInputs();
  Edit31->clear();
  GroupBox20->hide();
  for (QComboBox* c : {ComboBox3, ComboBox1, ComboBox4}) c->clear();

  GroupBox5->hide();
  if (RzRadioGroup1->itemIndex() != 0) RzRadioGroup1->setItemIndex(0);  // runs the switch to member mode
  GroupBox4->show();
  GroupBox19->hide();
  GroupBox1->setEnabled(true);
  GroupBox2->setEnabled(false);
  setBalanceCaptions(false);

  // The discount list is refilled and left with no item and no text until a card or a mode switch
  // fills it.
  ComboBox2->clear();
  ComboBox2->addItems({"10", "9", "8", "7", "6", "5"});
  ComboBox2->setCurrentIndex(-1);
  ComboBox2->setEditText(QString());
  Edit1->setFocus();

  // The reads of the new order, each tried: one that fails does not stop the others.
  QString failure;
  // Catches DbError only and keeps the text of the first failure: when both the order number and a
  // staff list fail, only the order number's error is shown.
  auto attempt = [&failure](const auto& read) {
    try {
      read();
    } catch (const DbError& e) {
      if (failure.isEmpty()) failure = e.text();
    }
  };
  attempt([this] {
    // Arrears stay off until the shop's setting could be read.
    RzRadioGroup2->setEnabled(false);
    RzRadioGroup2->setEnabled(arrearsAllowed(app_.db()));
  });
  attempt([this] { Label8->setText(QString::number(nextOrderNumber(app_.db()))); });
  attempt([this] {
    LineSerial = nextLineSerial(app_.db(), app_.clock().now().date());
    Label4->setText(LineSerial);
  });
  // Adds the first column of every row and selects the first entry, or none when the query returns
  // no rows.
  auto fill = [this](QComboBox* c, const BoundQuery& q) {
    for (const auto& r : rows(app_.db(), q)) c->addItem(r.value(0).toString());
    c->setCurrentIndex(c->count() > 0 ? 0 : -1);
  };
  attempt([&] { fill(ComboBox3, salespeople()); });
  attempt([&] { fill(ComboBox1, staffOfKind(QStringLiteral("技师"))); });
  attempt([&] { fill(ComboBox4, staffOfKind(QStringLiteral("助理"))); });
  // Tags reserved by an order that was never saved are free again.
  attempt([this] {
    // abandonedTags_ is cleared only when the release succeeds; after a failure the tags stay for
    // freeAbandonedTags.
    releaseUnsavedReservations(app_.db());
    abandonedTags_.clear();
  });
  // All failures end in one message, after every read has been tried.
  if (!failure.isEmpty())
    showError(app_.dialogs(), this,
              QStringLiteral("读取数据库失败，已清空为一张空白营业单，但单号、员工名单等未能读出。请稍后关闭"
                             "“前台营业”再重新打开！\n") +
                  failure);
  // Set last: only an administrator can change the entry date.
  DateTimePicker2->setEnabled(app_.isAdministrator());
}

void Tshouyi::FormClose() {
  try {
    saveIntakeColumnWidths(app_.settings(), [this](int col) { return AdvStringGrid1->columnWidth(col); });
  } catch (const SettingsError&) {
    // The widths are a convenience; a settings file that cannot be written keeps the old ones.
  }
}

// ---- keys and focus ------------------------------------------------------------------------------

bool Tshouyi::eventFilter(QObject* watched, QEvent* e) {
  // Returning true consumes the event; every other event reaches the default filter at the end.
  if (watched == GroupBox18) {
    if (e->type() == QEvent::Resize) placeEntryDatePicker();
  } else if (watched == Edit1) {
    // Enter is consumed so the card loads once. Leaving the box, unless a search fill set
    // loadingCard_, reads the card quietly through Edit1Exit.
    if (isEnterKey(e)) {
      Edit1KeyDown();
      return true;
    }
    if (leavesField(e) && !loadingCard_) Edit1Exit();
  } else if (watched == Edit8) {
    // On focus in, the search runs with empty text either way: directly when the box is empty, or
    // through the textChanged that clearing a filled box sends.
    if (e->type() == QEvent::FocusIn) {
      if (Edit8->text().isEmpty())
        Edit8Change();
      else
        Edit8->clear();
    } else if (isEnterKey(e)) {
      // Enter moves into the results only when the panel is open, and is consumed in both cases.
      if (GroupBox5->isVisible()) DBGridEh5->view()->setFocus();
      return true;
    }
  } else if (watched == Edit19) {
    if (e->type() == QEvent::FocusIn) {
      if (Edit19->text().isEmpty())
        Edit19Change();
      else
        Edit19->clear();
    } else if (isEnterKey(e)) {
      if (GroupBox20->isVisible()) DBGridEh1->view()->setFocus();
      return true;
    }
  } else if (watched == Edit7 && isEnterKey(e)) {
    Edit7Enter();
    return true;
  } else if (watched == Edit9 && isEnterKey(e)) {
    Edit9Enter();
    return true;
  } else if (watched == Edit10) {
    // In member mode without a loaded card, RequireLoadedCard refuses the press and the box does
    // not get it.
    if (e->type() == QEvent::MouseButtonPress && !RequireLoadedCard()) return true;
    if (e->type() == QEvent::MouseButtonDblClick) {
      Edit10DblClick();
      return true;
    }
  } else if (watched == Edit25) {
    if (e->type() == QEvent::MouseButtonPress && !RequireLoadedCard()) return true;
    if (isEnterKey(e)) {
      Edit25Enter();
      return true;
    }
  } else if (watched == Edit16) {
    if (e->type() == QEvent::MouseButtonPress && !RequireLoadedCard()) return true;
    if (e->type() == QEvent::MouseButtonDblClick) {
      pickerChain();
      return true;
    }
  } else if (e->type() == QEvent::MouseButtonDblClick &&
             (watched == Edit11 || watched == Edit15 || watched == Edit21 || watched == Edit14)) {
    runPicker(watched == Edit11   ? PickList::Colour
              : watched == Edit15 ? PickList::Brand
              : watched == Edit21 ? PickList::Accessory
                                  : PickList::Tag);
    return true;
  } else if (watched == Edit5 && isEnterKey(e)) {
    Edit5Enter();
    return true;
  } else if (watched == ComboBox5 && isEnterKey(e)) {
    BitBtn2Click();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace yl
