#pragma once
// The pop-up window of the pavement program: busy pages, hints and the report, shown over the
// main window.
#include <QWidget>

namespace kestravo3 {

class frm_PopUp : public QWidget {
public:
    explicit frm_PopUp(QWidget* owner = nullptr);
    void Form_Load();
};

}  // namespace kestravo3
