// Enter and Esc in every window of the program: each window is opened as its menu or opener
// shows it, and on every control that takes the focus Esc, then Enter, is pressed. Esc does
// nothing anywhere; Enter does what the window's own Enter steps name (the table below: moves
// the focus, presses a button, or runs a step of the window) and nothing elsewhere: no button
// is pressed, no window closes or opens, no message shows and nothing is written. Enter on a
// focused push button presses it, as everywhere (keys_test); the sweep presses only Esc there.
//
// One test per window class, so that ctest runs them side by side. YL_KEYS_RECORD=1 prints
// what Enter did on every control of a window, in the table's form.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSqlDriver>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <vector>

#include "everywindow.h"
#include "platform/radiogroup.h"
#include "support/drivers.h"
#include "support/mainwindowfixture.h"
#include "support/seed.h"

using namespace yl;
using namespace yl::test;
using yl::seed::Seed;

namespace {

// What Enter in a control is given by its window.
enum class Step {
  MovesTo,  // the focus goes to the control named, saying and writing nothing
  Presses,  // the button named is pressed
  Runs,     // a step of the window runs (a look-up, a search, a pick): it may show, write or close
};

struct EnterStep {
  const char* window;
  const char* control;
  Step step;
  const char* target;  // the control focused or the button pressed; empty for Runs
  int state = -1;      // only in this state of the window's arrangement (below); -1: in any
};

// Every Enter step of every window, by the names of its controls.
const std::vector<EnterStep> kEnterSteps = {
    {"Tbuxianjin", "Edit1", Step::Presses, "BitBtn1"},
    {"Tchangyongcaozuo", "Edit1", Step::MovesTo, "Edit11"},
    {"Tchangyongcaozuo", "Edit11", Step::MovesTo, "Edit21"},
    {"Tchangyongcaozuo", "Edit21", Step::MovesTo, "Edit2"},
    {"Tchangyongcaozuo", "Edit2", Step::MovesTo, "Edit12"},
    {"Tchangyongcaozuo", "Edit12", Step::MovesTo, "Edit22"},
    {"Tchangyongcaozuo", "Edit22", Step::MovesTo, "Edit3"},
    {"Tchangyongcaozuo", "Edit3", Step::MovesTo, "Edit13"},
    {"Tchangyongcaozuo", "Edit13", Step::MovesTo, "Edit23"},
    {"Tchangyongcaozuo", "Edit23", Step::MovesTo, "Edit4"},
    {"Tchangyongcaozuo", "Edit4", Step::MovesTo, "Edit14"},
    {"Tchangyongcaozuo", "Edit14", Step::MovesTo, "Edit24"},
    {"Tchangyongcaozuo", "Edit24", Step::MovesTo, "Edit5"},
    {"Tchangyongcaozuo", "Edit5", Step::MovesTo, "Edit15"},
    {"Tchangyongcaozuo", "Edit15", Step::MovesTo, "Edit25"},
    {"Tchangyongcaozuo", "Edit25", Step::MovesTo, "Edit6"},
    {"Tchangyongcaozuo", "Edit6", Step::MovesTo, "Edit16"},
    {"Tchangyongcaozuo", "Edit16", Step::MovesTo, "Edit26"},
    {"Tchangyongcaozuo", "Edit26", Step::MovesTo, "Edit7"},
    {"Tchangyongcaozuo", "Edit7", Step::MovesTo, "Edit17"},
    {"Tchangyongcaozuo", "Edit17", Step::MovesTo, "Edit27"},
    {"Tchangyongcaozuo", "Edit27", Step::MovesTo, "Edit8"},
    {"Tchangyongcaozuo", "Edit8", Step::MovesTo, "Edit18"},
    {"Tchangyongcaozuo", "Edit18", Step::MovesTo, "Edit28"},
    {"Tchangyongcaozuo", "Edit28", Step::MovesTo, "Edit9"},
    {"Tchangyongcaozuo", "Edit9", Step::MovesTo, "Edit19"},
    {"Tchangyongcaozuo", "Edit19", Step::MovesTo, "Edit29"},
    {"Tchangyongcaozuo", "Edit29", Step::MovesTo, "Edit10"},
    {"Tchangyongcaozuo", "Edit10", Step::MovesTo, "Edit20"},
    {"Tchangyongcaozuo", "Edit20", Step::MovesTo, "Edit30"},
    {"Tchangyongcaozuo", "Edit30", Step::MovesTo, "BitBtn1"},
    {"Tchichu", "Edit1", Step::MovesTo, "ComboBox2"},
    {"Tchichu", "ComboBox2", Step::MovesTo, "ComboBox3"},
    {"Tchichu", "ComboBox3", Step::MovesTo, "ComboBox1"},
    {"Tchichu", "ComboBox1", Step::Presses, "BitBtn1"},
    {"Tchongzhi", "Edit2", Step::MovesTo, "Edit4"},
    {"Tchongzhi", "ComboBox2", Step::MovesTo, "ComboBox3"},
    {"Tchongzhi", "ComboBox3", Step::MovesTo, "Edit4"},
    {"Tchongzhi", "Edit4", Step::MovesTo, "Edit5"},
    {"Tchongzhi", "Edit5", Step::MovesTo, "ComboBox1"},
    {"Tchongzhi", "ComboBox1", Step::MovesTo, "Edit6"},
    {"Tchongzhi", "Edit6", Step::MovesTo, "BitBtn4"},
    {"Tchongzhi", "Edit7", Step::MovesTo, "DBGridEh1"},
    {"Tchongzhi", "DBGridEh1", Step::MovesTo, "Edit4"},
    {"Tdangejifen", "Edit1", Step::MovesTo, "Edit5"},
    {"Tdangejifen", "Edit5", Step::MovesTo, "Memo1"},
    {"Tdangejifen", "Memo1", Step::MovesTo, "BitBtn1"},
    {"Tdayinshezhi", "Edit1", Step::MovesTo, "Memo1"},
    {"Tdayinshezhi", "Memo1", Step::MovesTo, "Edit4"},
    {"Tdayinshezhi", "Edit4", Step::MovesTo, "RadioGroup1_0"},
    {"Tdayinshezhi", "Memo2", Step::MovesTo, "RzSpinner1"},
    {"Tduihuan", "Edit1", Step::MovesTo, "Edit5"},
    {"Tduihuan", "Edit5", Step::MovesTo, "Memo1"},
    {"Tduihuan", "Memo1", Step::MovesTo, "BitBtn1"},
    {"Tduoxuanfujian", "ListView1", Step::Runs, ""},
    {"Tguashi", "Edit1", Step::MovesTo, "Edit2"},
    {"Tguashi", "Edit2", Step::Presses, "BitBtn3"},
    {"Tguashi", "Edit3", Step::MovesTo, "BitBtn1"},
    {"Thuoyuetongji", "DateTimePicker1", Step::MovesTo, "DateTimePicker2"},
    {"Thuoyuetongji", "DateTimePicker2", Step::MovesTo, "Edit1"},
    {"Thuoyuetongji", "Edit1", Step::MovesTo, "BitBtn1"},
    {"Tkaleibiexiugai", "Edit1", Step::MovesTo, "ComboBox1"},
    {"Tkaleibiexiugai", "ComboBox1", Step::MovesTo, "ComboBox2"},
    {"Tkaleibiexiugai", "ComboBox2", Step::MovesTo, "BitBtn1"},
    {"Tkamimaxiugai", "Edit1", Step::MovesTo, "Edit2"},
    {"Tkamimaxiugai", "Edit2", Step::MovesTo, "Edit3"},
    {"Tkamimaxiugai", "Edit3", Step::MovesTo, "Edit4"},
    {"Tkamimaxiugai", "Edit4", Step::MovesTo, "BitBtn1"},
    {"Tloginform", "cbusername", Step::MovesTo, "edtpassword"},
    {"Tloginform", "edtpassword", Step::Presses, "button1"},
    {"Tmima", "Edit1", Step::Presses, "BitBtn1"},
    {"Tpeijianxiaoshou", "Edit3", Step::Runs, ""},
    {"Tpeijianxiaoshou", "Edit4", Step::MovesTo, "Edit6"},
    {"Tpeijianxiaoshou", "Edit6", Step::MovesTo, "BitBtn1"},
    {"Tpeijianxiaoshou", "Edit7", Step::MovesTo, "DBGridEh2", 1},
    {"Tpeijianxiaoshou", "DBGridEh2", Step::MovesTo, "cells"},
    {"Tpeijianxiaoshou", "Edit11", Step::MovesTo, "DBGridEh3"},
    {"Tpeijianxiaoshou", "cells", Step::Runs, ""},
    {"Tpiliangfaka", "Edit1", Step::MovesTo, "Edit2"},
    {"Tpiliangfaka", "Edit2", Step::MovesTo, "Edit4"},
    {"Tpiliangfaka", "Edit4", Step::MovesTo, "Edit5"},
    {"Tpiliangfaka", "Edit5", Step::MovesTo, "BitBtn1"},
    {"Tquyi", "Edit1", Step::Runs, ""},
    {"Tquyi", "DateTimePicker2", Step::MovesTo, "DateTimePicker3"},
    {"Tquyi", "DateTimePicker3", Step::Presses, "BitBtn10"},
    {"Tshouyi", "Edit1", Step::Runs, ""},
    {"Tshouyi", "Edit8", Step::MovesTo, "DBGridEh5"},
    {"Tshouyi", "Edit25", Step::Runs, ""},
    {"Tshouyi", "Edit10", Step::MovesTo, "ComboBox2"},
    {"Tshouyi", "Edit12", Step::MovesTo, "ComboBox2"},
    {"Tshouyi", "ComboBox2", Step::MovesTo, "AdvSpinEdit1"},
    {"Tshouyi", "AdvSpinEdit1", Step::MovesTo, "ComboBox3"},
    {"Tshouyi", "ComboBox3", Step::MovesTo, "ComboBox1"},
    {"Tshouyi", "ComboBox1", Step::MovesTo, "ComboBox4"},
    {"Tshouyi", "ComboBox4", Step::MovesTo, "ComboBox5"},
    {"Tshouyi", "ComboBox5", Step::Runs, ""},
    {"Tshouyi", "Edit31", Step::Presses, "BitBtn4"},
    {"Tshouyi", "DBGridEh5", Step::MovesTo, "Edit10"},
    {"Tshouyi", "Edit7", Step::MovesTo, "Edit9"},
    {"Tshouyi", "Edit9", Step::MovesTo, "Edit10"},
    {"Tshouyi", "Edit19", Step::MovesTo, "DBGridEh1"},
    {"Tshuakajilu", "Edit1", Step::Presses, "BitBtn3"},
    {"Tsongjifen", "Edit1", Step::MovesTo, "BitBtn1"},
    {"Twanshan", "Memo1", Step::MovesTo, "Edit1"},
    {"Twanshan", "Edit1", Step::MovesTo, "Edit2"},
    {"Twanshan", "Edit2", Step::MovesTo, "BitBtn1"},
    {"Txiaci", "ListView1", Step::Runs, ""},
    {"Txinjishi", "Edit1", Step::Presses, "BitBtn1"},
    {"Txinkafafang", "DateTimePicker1", Step::MovesTo, "Edit6"},
    {"Txinkafafang", "Edit6", Step::MovesTo, "Edit1"},
    {"Txinkafafang", "Edit1", Step::MovesTo, "Edit2"},
    {"Txinkafafang", "Edit2", Step::MovesTo, "Edit3"},
    {"Txinkafafang", "Edit3", Step::MovesTo, "ComboBox4"},
    {"Txinkafafang", "ComboBox4", Step::MovesTo, "ComboBox2"},
    {"Txinkafafang", "ComboBox2", Step::MovesTo, "Edit11"},
    {"Txinkafafang", "Edit11", Step::MovesTo, "Edit13"},
    {"Txinkafafang", "Edit13", Step::MovesTo, "Edit4"},
    {"Txinkafafang", "Edit4", Step::MovesTo, "Edit5"},
    {"Txinkafafang", "Edit5", Step::MovesTo, "ComboBox1"},
    {"Txinkafafang", "ComboBox1", Step::MovesTo, "Edit7"},
    {"Txinkafafang", "Edit7", Step::MovesTo, "Edit8"},
    {"Txinkafafang", "Edit8", Step::MovesTo, "BitBtn1"},
    {"Txinkafafang", "Edit12", Step::MovesTo, "BitBtn1"},
    {"Txinleibie", "Edit1", Step::MovesTo, "ComboBox1"},
    {"Txinleibie", "ComboBox1", Step::MovesTo, "ComboBox2"},
    {"Txinleibie", "ComboBox2", Step::MovesTo, "BitBtn1"},
    {"Txinshangpin", "Edit1", Step::MovesTo, "DateTimePicker1"},
    {"Txinshangpin", "DateTimePicker1", Step::MovesTo, "Edit2"},
    {"Txinshangpin", "Edit2", Step::MovesTo, "ComboBox1"},
    {"Txinshangpin", "ComboBox1", Step::MovesTo, "Edit3"},
    {"Txinshangpin", "Edit3", Step::MovesTo, "Edit4"},
    {"Txinshangpin", "Edit4", Step::MovesTo, "Edit5"},
    {"Txinshangpin", "Edit5", Step::MovesTo, "ComboBox2"},
    {"Txinshangpin", "ComboBox2", Step::Presses, "BitBtn1"},
    {"Txinxiangmu", "Edit1", Step::MovesTo, "Edit3"},
    {"Txinxiangmu", "Edit3", Step::MovesTo, "Edit4"},
    {"Txinxiangmu", "Edit4", Step::MovesTo, "RadioGroup1_0"},
    {"Txinxiangmu", "Edit5", Step::MovesTo, "Edit6"},
    {"Txinxiangmu", "Edit6", Step::MovesTo, "Edit7"},
    {"Txinxiangmu", "Edit7", Step::MovesTo, "Edit8"},
    {"Txinxiangmu", "Edit8", Step::MovesTo, "Edit9"},
    {"Txinxiangmu", "Edit9", Step::MovesTo, "BitBtn1"},
    {"Txinyewu", "Edit1", Step::MovesTo, "BitBtn1"},
    {"Txinyongliao", "Edit1", Step::MovesTo, "ComboBox1"},
    {"Txinyongliao", "ComboBox1", Step::MovesTo, "Edit2"},
    {"Txinyongliao", "Edit2", Step::MovesTo, "Edit3"},
    {"Txinyongliao", "Edit3", Step::MovesTo, "ComboBox2"},
    {"Txinyongliao", "ComboBox2", Step::Presses, "BitBtn1"},
    {"Txinyongliao", "DateTimePicker1", Step::MovesTo, "ComboBox1"},
    {"Txinzengcaozuorenyuan", "Edit1", Step::MovesTo, "Edit2"},
    {"Txinzengcaozuorenyuan", "Edit2", Step::MovesTo, "Edit3"},
    {"Txinzengcaozuorenyuan", "Edit3", Step::MovesTo, "Edit4"},
    {"Txinzengcaozuorenyuan", "Edit4", Step::MovesTo, "BitBtn1"},
    {"Txinzhuli", "Edit1", Step::Presses, "BitBtn1"},
    {"Txiugaicaozuoyuan", "Edit1", Step::MovesTo, "Edit2"},
    {"Txiugaicaozuoyuan", "Edit2", Step::MovesTo, "Edit3"},
    {"Txiugaicaozuoyuan", "Edit3", Step::MovesTo, "Edit4"},
    {"Txiugaicaozuoyuan", "Edit4", Step::MovesTo, "BitBtn1"},
    {"Txiugaihuiyuan", "Edit1", Step::MovesTo, "Edit2"},
    {"Txiugaihuiyuan", "Edit2", Step::MovesTo, "Edit3"},
    {"Txiugaihuiyuan", "Edit3", Step::MovesTo, "ComboBox1"},
    {"Txiugaihuiyuan", "ComboBox1", Step::MovesTo, "ComboBox2"},
    {"Txiugaihuiyuan", "ComboBox2", Step::MovesTo, "Edit4"},
    {"Txiugaihuiyuan", "Edit4", Step::MovesTo, "Edit5"},
    {"Txiugaihuiyuan", "Edit5", Step::MovesTo, "DateTimePicker1"},
    {"Txiugaihuiyuan", "DateTimePicker1", Step::MovesTo, "BitBtn1"},
    {"Txiugaijicihuiyuan", "Edit1", Step::MovesTo, "Edit2"},
    {"Txiugaijicihuiyuan", "Edit2", Step::MovesTo, "Edit3"},
    {"Txiugaijicihuiyuan", "Edit3", Step::MovesTo, "ComboBox1"},
    {"Txiugaijicihuiyuan", "ComboBox1", Step::MovesTo, "DateTimePicker1"},
    {"Txiugaijicihuiyuan", "DateTimePicker1", Step::MovesTo, "BitBtn1"},
    {"Txiugaikucun", "Edit1", Step::MovesTo, "Edit2"},
    {"Txiugaikucun", "Edit2", Step::MovesTo, "ComboBox1"},
    {"Txiugaikucun", "ComboBox1", Step::MovesTo, "Edit3"},
    {"Txiugaikucun", "Edit3", Step::MovesTo, "Edit4"},
    {"Txiugaikucun", "Edit4", Step::Presses, "BitBtn1"},
    {"Txiugaileixing", "ComboBox1", Step::MovesTo, "Edit3"},
    {"Txiugaileixing", "Edit3", Step::MovesTo, "Edit4"},
    {"Txiugaileixing", "Edit4", Step::MovesTo, "RadioGroup1_0"},
    {"Txiugaileixing", "Edit5", Step::MovesTo, "Edit6"},
    {"Txiugaileixing", "Edit6", Step::MovesTo, "Edit7"},
    {"Txiugaileixing", "Edit7", Step::MovesTo, "Edit8"},
    {"Txiugaileixing", "Edit8", Step::MovesTo, "Edit9"},
    {"Txiugaileixing", "Edit9", Step::MovesTo, "BitBtn1"},
    {"Txiugaimima", "Edit2", Step::MovesTo, "Edit3"},
    {"Txiugaimima", "Edit3", Step::MovesTo, "Edit4"},
    {"Txiugaimima", "Edit4", Step::Presses, "BitBtn1"},
    {"Txiugaiyongliao", "Edit1", Step::MovesTo, "ComboBox1"},
    {"Txiugaiyongliao", "ComboBox1", Step::MovesTo, "Edit2"},
    {"Txiugaiyongliao", "Edit2", Step::Presses, "BitBtn1"},
    {"Tyanse", "ListView1", Step::Runs, ""},
    {"Tzengjiashuliang", "Edit6", Step::MovesTo, "ComboBox1"},
    {"Tzengjiashuliang", "Edit2", Step::MovesTo, "Edit3"},
    {"Tzengjiashuliang", "ComboBox1", Step::MovesTo, "Edit2"},
    {"Tzengjiashuliang", "Edit3", Step::MovesTo, "Edit4"},
    {"Tzengjiashuliang", "Edit4", Step::MovesTo, "Edit5"},
    {"Tzengjiashuliang", "Edit5", Step::MovesTo, "DateTimePicker1"},
    {"Tzengjiashuliang", "DateTimePicker1", Step::MovesTo, "ComboBox2"},
    {"Tzengjiashuliang", "ComboBox2", Step::MovesTo, "SpeedButton2"},
    {"Tzengjiayongliao", "Edit4", Step::MovesTo, "Edit5"},
    {"Tzengjiayongliao", "Edit5", Step::MovesTo, "ComboBox1"},
    {"Tzengjiayongliao", "DateTimePicker1", Step::MovesTo, "ComboBox1"},
    {"Tzengjiayongliao", "ComboBox1", Step::Presses, "BitBtn1"},
    {"Tzhaohuimima", "Edit1", Step::MovesTo, "Edit2"},
    {"Tzhaoling", "Edit1", Step::Presses, "BitBtn1"},
};

// What a window's opener gives it, and the panels it shows later: the sweep goes through the
// window as it opens (state 0) and again in each of these states (1, 2, …; with `instead` they
// replace the first and count from 0), over the controls not met yet and those a step of that
// state names.
struct Arrangement {
  const char* window;
  std::function<void(MainWindowFixture&)> seed;       // the shop's rows, once
  std::function<void(QWidget*)> beforeShow;           // what the opener puts in
  std::vector<std::function<void(QWidget*)>> states;  // after opening: panels shown
  bool instead = false;                               // the states replace the window as it opens
};

// Esc in the material issue's picker closes the picker (never the window): the one panel that
// Esc takes away.
QWidget* escClosesPanel(const QString& window, QWidget* w, QWidget* control) {
  if (window != QLatin1String("Tyongliaozhichu")) return nullptr;
  QWidget* panel = w->findChild<QWidget*>(QStringLiteral("Panel1"));
  return panel && panel->isAncestorOf(control) ? panel : nullptr;
}

void seedMember(MainWindowFixture& f) {
  Seed{f.shop.db()}.member({});
}

void focusNamed(QWidget* w, const char* name) {
  QApplication::setActiveWindow(w->window());
  findControl(w, QString::fromLatin1(name))->setFocus(Qt::TabFocusReason);
  settle();
}

const std::vector<Arrangement>& arrangements() {
  static const std::vector<Arrangement> all = {
      // The stock list opens the stock-in with the code of the selected goods.
      {"Tzengjiashuliang",
       [](MainWindowFixture& f) { Seed{f.shop.db()}.goods({}); },
       [](QWidget* w) { find<QLineEdit>(w, QStringLiteral("Edit6"))->setText(QStringLiteral("G001")); },
       {}},
      // The password change with a card loaded: 确定 is enabled.
      {"Tkamimaxiugai",
       seedMember,
       nullptr,
       {[](QWidget* w) {
         setText(find<QLineEdit>(w, QStringLiteral("Edit1")), QStringLiteral("V001"));
         pressEnter(find<QLineEdit>(w, QStringLiteral("Edit1")));
       }},
       true},
      // The intake: the member search's list, then a walk-in customer's name, phone and finder,
      // and the walk-in finder's list.
      {"Tshouyi",
       seedMember,
       nullptr,
       {[](QWidget* w) { focusNamed(w, "Edit8"); },
        [](QWidget* w) { chooseRadio(find<RadioGroup>(w, QStringLiteral("RzRadioGroup1")), 1); },
        [](QWidget* w) {
          chooseRadio(find<RadioGroup>(w, QStringLiteral("RzRadioGroup1")), 1);
          focusNamed(w, "Edit19");
        }}},
      // The recharge's member finder.
      {"Tchongzhi", seedMember, nullptr, {[](QWidget* w) { clickNamed(w, QStringLiteral("SpeedButton2")); }}},
      // The goods sale: the member finder's list, a walk-in customer with the walk-in finder's
      // list, and the goods picker over the grid.
      {"Tpeijianxiaoshou",
       seedMember,
       nullptr,
       {[](QWidget* w) { typeText(findControl(w, QStringLiteral("Edit7")), QStringLiteral("V")); },
        [](QWidget* w) {
          chooseRadio(find<RadioGroup>(w, QStringLiteral("RzRadioGroup1")), 1);
          typeText(findControl(w, QStringLiteral("Edit11")), QStringLiteral("1"));
        },
        [](QWidget* w) {
          auto* sale = static_cast<Tpeijianxiaoshou*>(w);
          emit sale->AdvStringGrid1->table()->cellClicked(0, Tpeijianxiaoshou::Name);
        }}},
      // The points windows' member finder.
      {"Tdangejifen", seedMember, nullptr, {[](QWidget* w) {
         clickNamed(w, QStringLiteral("SpeedButton1"));
       }}},
      {"Tduihuan", seedMember, nullptr, {[](QWidget* w) { clickNamed(w, QStringLiteral("SpeedButton1")); }}},
      // The card loss with the card read: the new card number and 保存.
      {"Tguashi", seedMember, nullptr, {[](QWidget* w) {
         setText(findControl(w, QStringLiteral("Edit1")), QStringLiteral("V001"));
         clickNamed(w, QStringLiteral("BitBtn3"));
       }}},
      // The hand-out's date group.
      {"Tquyi", nullptr, nullptr, {[](QWidget* w) { clickNamed(w, QStringLiteral("BitBtn4")); }}},
      // The material issue's picker over the grid.
      {"Tyongliaozhichu", nullptr, nullptr, {[](QWidget* w) {
         auto* issue = static_cast<Tyongliaozhichu*>(w);
         emit issue->AdvStringGrid1->table()->cellClicked(0, Tyongliaozhichu::Name);
       }}},
  };
  return all;
}

// The name a control goes by: its own, or that of the nearest named control holding it (the
// edit inside a combo box or spinner).
QString nameOf(const QObject* o) {
  for (; o; o = o->parent()) {
    const QString n = o->objectName();
    if (n.isEmpty() || n.startsWith(QLatin1String("qt_"))) continue;
    if (o->parent() && o->parent()->inherits("yl::DataGrid")) continue;  // the grid's own table
    return n;
  }
  return QStringLiteral("?");
}

qint64 writesSoFar(const QSqlDatabase& db) {
  const QVariant h = db.driver()->handle();
  if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return 0;
  sqlite3* handle = *static_cast<sqlite3* const*>(h.data());
  return handle ? sqlite3_total_changes64(handle) : 0;
}

// One opening of the window under test.
struct Opened {
  QPointer<QWidget> window;  // the window's own widget
  QPointer<QWidget> shown;   // what stays on screen while it is open: the dialog or the child's frame
  bool owned = false;        // made here (a window its opener makes each time), deleted here
};

struct WindowClass {
  const char* name;
  std::function<Opened(MainWindowFixture&, const std::function<void(QWidget*)>&)> open;
};

template <class T>
Opened openWindow(MainWindowFixture& f, const std::function<void(QWidget*)>& beforeShow) {
  if constexpr (!std::is_base_of_v<QDialog, T> && !std::is_same_v<T, Tshouyi>) {
    T* w = f.open<T>();
    return {w, w->parentWidget(), false};
  } else if constexpr (std::is_constructible_v<T, App&, QueryFilter>) {
    auto* w = new T(f.app(), QueryFilter{});
    w->show();
    return {w, w, true};
  } else {
    T& w = f.app().form<T>();
    if (beforeShow) beforeShow(&w);
    w.show();
    return {&w, &w, false};
  }
}

void closeWindow(Opened& o) {
  if (o.owned) {
    delete o.window;
  } else if (auto* sub = qobject_cast<QMdiSubWindow*>(o.shown.data())) {
    sub->close();
  } else if (o.shown) {
    o.shown->hide();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  settle();
}

// The controls of a window that take the focus, in a fixed order.
std::vector<QWidget*> focusable(QWidget* window) {
  std::vector<QWidget*> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    if (w->window() != window->window()) continue;
    out.push_back(w);
  }
  return out;
}

// What a key did.
struct Seen {
  QStringList pressed;  // buttons pressed
  bool closed = false;
  QString focus;      // where the focus went
  qint64 writes = 0;  // rows written
  QStringList calls;  // messages shown, windows and file dialogs opened

  bool nothing(const QString& focusBefore) const {
    return pressed.isEmpty() && !closed && focus == focusBefore && writes == 0 && calls.isEmpty();
  }
  std::string text() const {
    QStringList parts;
    if (!pressed.isEmpty()) parts << QStringLiteral("pressed ") + pressed.join(QLatin1Char(','));
    if (closed) parts << QStringLiteral("closed the window");
    parts << QStringLiteral("focus on ") + focus;
    if (writes) parts << QStringLiteral("wrote %1 rows").arg(writes);
    if (!calls.isEmpty()) parts << calls.join(QLatin1String("; "));
    return parts.join(QLatin1String(", ")).toStdString();
  }
};

// Presses `key` on the focused control and says what followed.
Seen press(MainWindowFixture& f, const Opened& o, QWidget* control, int key) {
  Seen seen;
  QObject watch;
  for (QAbstractButton* b : o.shown->findChildren<QAbstractButton*>()) {
    auto note = [&seen, b] {
      const QString n = nameOf(b);
      if (!seen.pressed.contains(n)) seen.pressed << n;
    };
    QObject::connect(b, &QAbstractButton::pressed, &watch, note);
    QObject::connect(b, &QAbstractButton::clicked, &watch, note);
  }
  const size_t calls = f.dialogs().calls().size();
  const qint64 writes = writesSoFar(f.shop.db());
  QTest::keyClick(control, static_cast<Qt::Key>(key));
  settle();
  seen.closed = !o.shown || !o.shown->isVisible();
  seen.focus = nameOf(QApplication::focusWidget());
  seen.writes = writesSoFar(f.shop.db()) - writes;
  const auto& all = f.dialogs().calls();
  for (size_t i = calls; i < all.size(); ++i)
    seen.calls << all[i].kind + QLatin1Char(' ') + all[i].title + QLatin1Char(' ') + all[i].text.left(30);
  return seen;
}

// Gives the control the focus as a click or Tab would; the focused control (an edit inside a
// combo box, say), or null when it takes none.
QWidget* focusOn(const Opened& o, QWidget* control) {
  QApplication::setActiveWindow(o.shown->window());
  control->setFocus(Qt::TabFocusReason);
  settle();
  QWidget* focused = QApplication::focusWidget();
  if (!focused || (focused != control && !control->isAncestorOf(focused) &&
                   focused->focusProxy() != control && control->focusProxy() != focused))
    return nullptr;
  return focused;
}

void sweep(const WindowClass& wc) {
  const QString windowName = QString::fromLatin1(wc.name);
  // The window's steps by control, those of one state apart.
  std::map<std::pair<int, QString>, const EnterStep*> steps;
  for (const EnterStep& s : kEnterSteps)
    if (windowName == QLatin1String(s.window)) steps[{s.state, QString::fromLatin1(s.control)}] = &s;
  const Arrangement* arranged = nullptr;
  for (const Arrangement& a : arrangements())
    if (windowName == QLatin1String(a.window)) arranged = &a;
  std::vector<std::function<void(QWidget*)>> states{[](QWidget*) {}};
  if (arranged && arranged->instead) states.clear();
  if (arranged) states.insert(states.end(), arranged->states.begin(), arranged->states.end());
  const std::function<void(QWidget*)> beforeShow = arranged ? arranged->beforeShow : nullptr;
  const bool record = qEnvironmentVariableIsSet("YL_KEYS_RECORD");

  MainWindowFixture f;
  if (arranged && arranged->seed) arranged->seed(f);
  const auto open = [&](size_t state) {
    Opened o = wc.open(f, beforeShow);
    settle();
    if (o.window) states[state](o.window);
    settle();
    return o;
  };

  std::set<QString> swept;                // the controls met, by name (an editable box and its edit are one)
  std::set<std::pair<int, QString>> met;  // the named steps met
  for (size_t state = 0; state < states.size(); ++state) {
    Opened first = open(state);
    ASSERT_TRUE(first.window && first.shown && first.shown->isVisible()) << wc.name;
    const size_t count = focusable(first.window).size();
    closeWindow(first);

    // A window with no control that takes the focus gets the keys itself.
    for (size_t i = 0; i < std::max<size_t>(count, 1); ++i) {
      // Each control in a window opened afresh, as the operator finds it.
      Opened o = open(state);
      const std::vector<QWidget*> controls = focusable(o.window);
      QWidget* control = nullptr;
      if (controls.empty()) {
        QApplication::setActiveWindow(o.shown->window());
        o.window->setFocus(Qt::OtherFocusReason);
        control = o.window;
      } else if (i < controls.size()) {
        control = focusOn(o, controls[i]);
      }
      const QString name = control ? nameOf(control) : QString();
      // A control met before is met again where a step of this state names it.
      const bool stepOfState = steps.count({static_cast<int>(state), name});
      if (!control || (!swept.insert(name).second && !stepOfState)) {
        closeWindow(o);
        continue;
      }
      SCOPED_TRACE(std::string(wc.name) + " " + name.toStdString() + " (" +
                   control->metaObject()->className() + ")");
      const QString focusBefore = nameOf(QApplication::focusWidget());

      QPointer<QWidget> panel = escClosesPanel(windowName, o.window, control);
      const Seen esc = press(f, o, control, Qt::Key_Escape);
      if (panel)
        EXPECT_TRUE(esc.nothing(esc.focus) && !panel->isVisible()) << "Esc " << esc.text();
      else
        EXPECT_TRUE(esc.nothing(focusBefore)) << "Esc " << esc.text();
      // Enter on a focused push button presses it: that is the program's rule everywhere.
      if (esc.closed || qobject_cast<QPushButton*>(control)) {
        closeWindow(o);
        continue;
      }
      if (panel) {  // the picker again, for Enter
        closeWindow(o);
        o = open(state);
        control = o.window->findChild<QWidget*>(name);
        ASSERT_NE(control, nullptr);
      }
      if (control != o.window) control = focusOn(o, control);
      ASSERT_NE(control, nullptr);
      const Seen enter = press(f, o, control, Qt::Key_Return);
      closeWindow(o);
      if (record) {
        std::printf("    // %s %s\n", wc.name, qPrintable(name));
        if (!enter.nothing(focusBefore)) {
          const bool moved = enter.focus != focusBefore && !enter.closed && enter.calls.isEmpty();
          const char* kind = !enter.pressed.isEmpty() ? "Presses" : moved ? "MovesTo" : "Runs";
          const QString target = !enter.pressed.isEmpty() ? enter.pressed.first()
                                 : moved                  ? enter.focus
                                                          : QString();
          std::printf("    {\"%s\", \"%s\", Step::%s, \"%s\"},  // %s\n", wc.name, qPrintable(name), kind,
                      qPrintable(target), enter.text().c_str());
        }
        continue;
      }
      auto it = steps.find({static_cast<int>(state), name});
      if (it == steps.end()) it = steps.find({-1, name});
      if (it == steps.end()) {
        EXPECT_TRUE(enter.nothing(focusBefore))
            << "Enter, where the window names no Enter step: " << enter.text();
        continue;
      }
      const EnterStep& s = *it->second;
      met.insert(it->first);
      const QString target = QString::fromLatin1(s.target);
      switch (s.step) {
        case Step::MovesTo:
          EXPECT_EQ(enter.focus, target) << "Enter: " << enter.text();
          EXPECT_TRUE(enter.pressed.isEmpty() && !enter.closed && enter.writes == 0 && enter.calls.isEmpty())
              << "Enter: " << enter.text();
          break;
        case Step::Presses:
          EXPECT_TRUE(enter.pressed.contains(target)) << "Enter: " << enter.text();
          break;
        case Step::Runs:
          break;
      }
    }
  }
  // Every step of the table lies on a control the sweep met.
  if (record) return;
  for (const auto& [at, step] : steps)
    EXPECT_TRUE(met.count(at)) << wc.name << ": " << at.second.toStdString() << " never took the focus";
}

#define YL_WINDOW_CLASS(T) \
  WindowClass{             \
      #T, [](MainWindowFixture& f, const std::function<void(QWidget*)>& b) { return openWindow<T>(f, b); }},

const std::vector<WindowClass>& everyWindowClass() {
  static const std::vector<WindowClass> all = {YL_EVERY_WINDOW(YL_WINDOW_CLASS)};
  return all;
}

void PrintTo(const WindowClass& w, std::ostream* os) {
  *os << w.name;
}

class EveryWindow : public ::testing::TestWithParam<WindowClass> {};

}  // namespace

TEST_P(EveryWindow, EnterAndEscDoOnlyWhatTheWindowGivesThem) {
  sweep(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Keys, EveryWindow, ::testing::ValuesIn(everyWindowClass()),
                         [](const ::testing::TestParamInfo<WindowClass>& info) {
                           return std::string(info.param.name);
                         });
