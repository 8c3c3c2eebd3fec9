/*
 * Gives the abstract view interfaces the destructors that deletion through them needs.
 */
#include "app/frame/IGUIView.h"

namespace kestravo3 {

IGUIView::~IGUIView() = default;
IViewForms::~IViewForms() = default;
IStrategyView::~IStrategyView() = default;
IProjectView::~IProjectView() = default;

}  // namespace kestravo3
