#pragma once
// A child form shown and drawn off screen at its minimum size and saved as
// "<name>_<points>.png" in the test's folder (and in $KV3_PICTURES when set, to look at), with
// the checks every picture gets: no control beyond the form (a pixel of rounding allowed) and
// no label narrower than its caption.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/views/design/ChildForm.h"
#include "testsupport/TestSupport.h"

namespace kestravo3::testing {

inline void checkFormPicture(ChildForm& form, const std::string& name, int points) {
    form.show();  // controls that size themselves to their text do so when shown
    form.resize(static_cast<int>(std::ceil(form.xMinWidth() / 15)),
                static_cast<int>(std::ceil(form.xMinHeight() / 15)));
    const auto folder = ovtest::tempRoot() / "pictures";
    std::filesystem::create_directories(folder);
    const auto file = folder / (name + "_" + std::to_string(points) + ".png");
    const QImage picture = form.grab().toImage();
    EXPECT_TRUE(picture.save(QString::fromStdString(file.string())));
    if (const char* keep = std::getenv("KV3_PICTURES"))
        picture.save(QDir(keep).filePath(QFileInfo(QString::fromStdString(file.string())).fileName()));
    const QRect room = form.rect().adjusted(0, 0, 1, 1);
    for (const auto& c : form.Controls()) {
        if (!c.widget || c.name == "cmdTab" || !c.widget->isVisibleTo(&form)) continue;
        // Inside the form, and inside its frame. A chart keeps the minimum size its form gives it
        // (the monthly weather chart's reaches past the form's minimum height).
        if (c.typeName == "Chart2D") continue;
        const QWidget* parent = c.widget->parentWidget();
        const QRect inParent = parent == &form ? room : parent->rect().adjusted(0, 0, 1, 1);
        EXPECT_TRUE(inParent.contains(c.widget->geometry()))
            << name << " " << c.name << "(" << c.index << ") at " << points;
        if (auto* label = qobject_cast<QLabel*>(c.widget.data()); label && !label->wordWrap()) {
            EXPECT_GE(label->width(), label->sizeHint().width())
                << name << " " << c.name << "(" << c.index << ") at " << points;
            // A label's text (a grown label's too) covers none of its neighbours.
            const QRect text(label->pos(), QSize(label->sizeHint().width(), label->fontMetrics().height()));
            for (const auto& o : form.Controls()) {
                if (!o.widget || o.widget == c.widget || o.widget->parentWidget() != label->parentWidget() ||
                    !o.widget->isVisibleTo(&form) || o.name == "cmdTab")
                    continue;
                EXPECT_FALSE(text.intersects(o.widget->geometry()))
                    << name << " " << c.name << "(" << c.index << ") covers " << o.name << "(" << o.index << ") at "
                    << points;
            }
        }
    }
}

}  // namespace kestravo3::testing
