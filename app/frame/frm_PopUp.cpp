#include "app/frame/frm_PopUp.h"

#include "app/frame/services/ProgramState.h"

namespace kestravo3 {

frm_PopUp::frm_PopUp(QWidget* owner) : QWidget(owner, Qt::Tool) { setWindowTitle(QString::fromStdString(gsTitle)); }

void frm_PopUp::Form_Load() {}

}  // namespace kestravo3
