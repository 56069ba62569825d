// The fonts of the screens and the slips draw every character of a name, the rare ones of CJK
// Extension A and B and later (䶮, 𠮷, 𬌗) included, never the box of a missing glyph.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGlyphRun>
#include <QImage>
#include <QLineEdit>
#include <QRawFont>
#include <QTextLayout>

#include "platform/report.h"

using namespace yl;

namespace {

const QString kRareName = QStringLiteral("𠮷田䶮、𬌗㛃鿏𪚥");

// Whether every character of `text`, laid out in `font` with its fallbacks, has a glyph of its
// own (glyph 0 is the missing-glyph box of a font); the families used go to `families`.
bool drawsEveryCharacter(const QFont& font, const QString& text, QStringList* families) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  bool all = true;
  qsizetype glyphs = 0;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    families->append(run.rawFont().familyName());
    for (const quint32 g : run.glyphIndexes()) {
      all = all && g != 0;
      ++glyphs;
    }
  }
  return all && glyphs == text.toUcs4().size();
}

// A slip of one line, drawn at the thermal printer's resolution.
QImage slipOf(const QString& text) {
  Report r = Report::roll(58).setMargins(4, 2, 2, 2);
  r.band(BandKind::Title, 8).line(0, 8, text);
  return renderImage(r, 0, 203);
}

}  // namespace

TEST(Fonts, TheScreensAndTheSlipsDrawTheRareCharactersOfNames) {
  Report r = Report::roll(58);
  r.band(BandKind::Title, 8).line(0, 8, kRareName);
  QLineEdit box;
  const struct {
    const char* where;
    QFont font;
  } uses[] = {
      {"the program's font", QApplication::font()},
      {"a window's edit", box.font()},
      {"a slip's text", r.bands()[0].boxes()[0].font},
  };
  for (const auto& u : uses) {
    SCOPED_TRACE(u.where);
    QStringList families;
    EXPECT_TRUE(drawsEveryCharacter(u.font, kRareName, &families)) << families.join(", ").toStdString();
    for (const char32_t c : {U'𠮷', U'䶮'}) {
      QStringList one;
      EXPECT_TRUE(drawsEveryCharacter(u.font, QString::fromUcs4(&c, 1), &one));
    }
  }
}

// On paper: the slip with 𠮷 and 䶮 differs from one whose characters no font has (drawn as
// missing-glyph boxes), and from one without them.
TEST(Fonts, ASlipPrintsTheRareCharactersNotBoxes) {
  const char32_t missing[] = {0x10FFFD, 0x10FFFD};
  const QImage drawn = slipOf(QStringLiteral("姓名：𠮷䶮"));
  const QImage boxes = slipOf(QStringLiteral("姓名：") + QString::fromUcs4(missing, 2));
  const QImage none = slipOf(QStringLiteral("姓名："));
  ASSERT_FALSE(drawn.isNull());
  EXPECT_EQ(drawn.size(), boxes.size());
  EXPECT_NE(drawn, boxes);
  EXPECT_NE(drawn, none);
}
