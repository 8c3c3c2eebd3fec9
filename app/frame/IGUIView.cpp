#include "app/frame/IGUIView.h"

namespace kestravo3 {

IGUIView::~IGUIView() = default;

}  // namespace kestravo3
