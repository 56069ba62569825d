#pragma once
// Member types: named default discount pairs (会员类型: 会员类型, 折扣, 商品折扣). The
// built-in type 计次会员 marks count cards and is never changed or deleted.
#include <QString>
#include <optional>

#include "core/numbers.h"  // parseDiscount
#include "core/sql.h"

namespace yl {

class App;
class Transaction;

inline const QString kCountCardType = QStringLiteral("计次会员");

// Puts the built-in 计次会员 row back (折扣 10, 商品折扣 10) when it is missing; true when it did.
bool ensureCountCardType(App& app);

// True when a type of this name exists, in any letter case.
bool memberTypeExists(App& app, const QString& name);

// What the new-type and edit windows check before they save, in the order they check it.
enum class TypeField { Name, Discount, GoodsDiscount };
struct TypeProblem {
  QString message;
  TypeField field;
  bool clearName = false;
};
struct TypeInput {
  QString name;
  double discount = 10;
  double goodsDiscount = 10;
};
// `isNew` adds the duplicate-name check of the new-type window. Texts are taken as trimmed.
std::optional<TypeProblem> checkTypeInput(App& app, const QString& name, const QString& discount,
                                          const QString& goodsDiscount, bool isNew, TypeInput* out);

// Adds a type. Throws DbError (the name taken meanwhile included).
void addMemberType(App& app, Transaction& tx, const TypeInput& type);
// Sets the two discounts of the type and of every member of that type (none is fine);
// returns the number of members changed. Throws DbError when the type row is not there.
int changeMemberType(App& app, Transaction& tx, const TypeInput& type);
// Deletes the type row the list showed (its rid, with the type name shown beside it); its
// members keep the type name and their discounts. Throws DbError when the row is gone, holds
// another type since, or is 计次会员.
void deleteMemberType(App& app, const ShownRow& row);

// ---- the windows' reads -----------------------------------------------------------------

// Every type row in entry order: the list window.
BoundQuery memberTypeList();
// Each type name once, in the order first entered: the card issue's type box; with
// `except` set, every type but that one (the recharge of a stored-value card leaves out the
// count card).
BoundQuery memberTypeNames();
BoundQuery memberTypeNamesExcept(const QString& except);
// The member edit's type box: each type but `except` once, as the table yields them.
BoundQuery otherMemberTypes(const QString& except);
// The discounts (折扣, 商品折扣) of a type, its first row first.
BoundQuery typeDiscounts(const QString& type);

}  // namespace yl
