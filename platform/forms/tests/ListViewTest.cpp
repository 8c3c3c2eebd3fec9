// The list view's sorting (by one column's text, case ignored, equal texts in their order),
// header clicks and header images.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include "platform/forms/ListView.h"
#include "platform/forms/tests/QtTestApp.h"

namespace platform::forms {
namespace {

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        list.setColumnHeaders({"Station", "Weight"});
        const char* rows[][2] = {{"beta", "  5"}, {"Alpha", "100"}, {"gamma", " 45"}, {"alpha", ""}};
        for (const auto& r : rows) list.setSubItem(list.addItem(QString("k") + r[0], r[0]), 1, r[1]);
    }
    QStringList column(int c) const {
        QStringList out;
        for (int i = 0; i < list.count(); ++i) out << (c == 0 ? list.text(i) : list.subItem(i, c));
        return out;
    }
    testing::WithApplication app;
    ListView list;
};

TEST_F(ListViewTest, SortsWhenSortingIsSwitchedOn) {
    struct Case {
        int key, order;
        QStringList expected;
    };
    const Case cases[] = {
        {0, 0, {"Alpha", "alpha", "beta", "gamma"}},  // case ignored, equal texts keep their order
        {0, 1, {"gamma", "beta", "Alpha", "alpha"}},
        {1, 1, {"100", " 45", "  5", ""}},  // padded numbers sort by value
    };
    for (const Case& c : cases) {
        list.setSorted(false);
        const QStringList before = column(0);
        list.setSortKey(c.key);
        list.setSortOrder(c.order);
        EXPECT_EQ(column(0), before);  // nothing moves while sorting is off
        list.setSorted(true);
        EXPECT_EQ(column(c.key), c.expected) << c.key << " " << c.order;
    }
    EXPECT_EQ(list.findKey("kgamma"), 1);  // keys travel with their items (" 45" second)
    EXPECT_EQ(list.subItem(list.findKey("kbeta"), 1), "  5");
}

TEST_F(ListViewTest, HeaderClicksAreReportedAndImagesShownPerColumn) {
    QSignalSpy clicks(&list, &ListView::columnClick);
    list.show();
    QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                      QPoint(list.header()->sectionViewportPosition(1) + 5, list.header()->height() / 2));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks[0][0].toInt(), 1);
    EXPECT_EQ(column(0).front(), "beta");  // a click sorts nothing by itself

    list.setColumnHeaderIcons({QIcon(), QIcon()});
    EXPECT_EQ(list.headerImage(0), -1);
    list.setHeaderImage(1, 1);
    EXPECT_EQ(list.headerImage(1), 1);
    list.setHeaderImage(5, 0);  // no such column
    EXPECT_EQ(list.headerImage(5), -1);
    const int plain = list.header()->sectionSizeHint(0);
    list.setHeaderImage(0, 0);
    EXPECT_GT(list.header()->sectionSizeHint(0), plain);  // room for the image right of the text
}

}  // namespace
}  // namespace platform::forms
