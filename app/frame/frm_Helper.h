#pragma once
// The hint form: a panel of hints shown in the main window's client area while there is no
// project, no strategy or no comparison to show.
#include <QWidget>

#include <cstdint>

namespace kestravo3 {

class frm_Helper : public QWidget {
public:
    explicit frm_Helper(QWidget* parent = nullptr);
    void Form_Load();
    // Shows the hint panel of the number (0 no project ... 7 construction).
    void SetContents(int32_t iContents);
    int32_t iContents() const { return iContents_; }

private:
    int32_t iContents_ = -1;
};

}  // namespace kestravo3
