#include "app/frame/frm_Helper.h"

namespace kestravo3 {

frm_Helper::frm_Helper(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("frm_Helper")); }

void frm_Helper::Form_Load() {}

void frm_Helper::SetContents(int32_t iContents) { iContents_ = iContents; }

}  // namespace kestravo3
