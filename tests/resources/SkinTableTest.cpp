// The skin table reader: the shapes and places the program packs are written
// with, and the clear refusal of lines that would paint something wrong.
#include <gtest/gtest.h>

#include "tools/skingen/SkinTable.h"

namespace {

using skingen::SkinShape;
using skingen::SkinTable;

TEST(SkinTableReader, PlacesBelongToTheBackgroundAboveThem) {
    QStringList errors;
    const auto table = SkinTable::Parse(
        "7111 384 336 background framed KIVOVIEW\n"
        "+ tree 7 272 320 44\n"
        "+ link 258 303 112 24 Kivo 홈페이지\n"
        "7012 20 20 glyph-normal danger close\n",
        "t", errors);
    ASSERT_TRUE(table) << errors.join('\n').toStdString();
    ASSERT_EQ(table->Rows().size(), 2u);
    const auto& places = table->Rows()[0].places;
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].kind, "tree");
    EXPECT_EQ(places[0].rect, QRect(7, 272, 320, 44));
    EXPECT_EQ(places[1].text, QString::fromUtf8("Kivo 홈페이지"));
    EXPECT_TRUE(table->Rows()[1].places.empty());
}

TEST(SkinTableReader, NewShapesAndTwoLineLabels) {
    QStringList errors;
    const auto table = SkinTable::Parse(
        "7016 40 52 tool-normal plain eye 감시\\n카메라\n"
        "134 32 15 strip plain check dot\n"
        "7162 55 10 status plain 3\n"
        "13098 200 28 caption title 편집\n"
        "7173 18 18 picture dim mute\n",
        "t", errors);
    ASSERT_TRUE(table) << errors.join('\n').toStdString();
    const auto& rows = table->Rows();
    EXPECT_EQ(rows[0].shape, SkinShape::Tool);
    EXPECT_EQ(rows[0].label, QString::fromUtf8("eye 감시\n카메라"));
    EXPECT_EQ(rows[1].shape, SkinShape::Strip);
    EXPECT_EQ(rows[2].shape, SkinShape::Status);
    EXPECT_EQ(rows[3].shape, SkinShape::Caption);
    EXPECT_EQ(rows[4].shape, SkinShape::Picture);
}

struct BadLine {
    const char* what;
    const char* text;
};

const BadLine kBadLines[] = {
    {"place first", "+ tree 0 0 10 10\n100 100 100 background framed x\n"},
    {"place under a button", "110 72 26 button-normal plain a\n+ edit 0 0 10 10\n"},
    {"place outside", "100 100 100 background framed x\n+ view 90 90 20 20\n"},
    {"empty place", "100 100 100 background framed x\n+ view 10 10 0 20\n"},
    {"unknown place", "100 100 100 background framed x\n+ carpet 10 10 20 20\n"},
    {"short place", "100 100 100 background framed x\n+ view 10 10 20\n"},
    {"strip width", "134 20 15 strip plain check\n"},
    {"strip height", "134 16 16 strip plain check\n"},
    {"strip pictogram", "134 16 15 strip plain tick\n"},
    {"status frame", "7162 55 10 status plain 4\n"},
    {"status label", "7162 55 10 status plain first\n"},
    {"tool pictogram", "7016 40 52 tool-normal plain spy 감시\n"},
    {"picture pictogram", "7173 18 18 picture dim silence\n"},
    {"caption look", "13098 200 28 caption huge 편집\n"},
    {"icon look", "133 16 16 icon shiny folder\n"},
};

TEST(SkinTableReader, RefusesFaultyLinesWithTheirLineNumber) {
    for (const BadLine& bad : kBadLines) {
        SCOPED_TRACE(bad.what);
        QStringList errors;
        EXPECT_FALSE(SkinTable::Parse(QString::fromUtf8(bad.text), "t", errors));
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_TRUE(errors[0].startsWith("t:")) << errors[0].toStdString();
    }
}

}  // namespace
