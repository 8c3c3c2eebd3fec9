/*
 * Gives the child-form interface's virtual destructor its single definition.
 */
#include "app/frame/services/IGUIForm.h"

namespace kestravo3 {

IGUIForm::~IGUIForm() = default;

}  // namespace kestravo3
