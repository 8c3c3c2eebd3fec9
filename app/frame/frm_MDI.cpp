#include "app/frame/frm_MDI.h"

#include <QCloseEvent>
#include <QVBoxLayout>

#include "app/frame/mod_Main.h"
#include "app/frame/services/ProgramState.h"
#include "platform/forms/CopyData.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WindowHandles.h"
#include "platform/forms/WindowProcedure.h"
#include "shared/utility/InstanceChannel.h"
#include "shared/utility/clsOVSubclass.h"
#include "shared/utility/clsOVWindowLibrary.h"

namespace kestravo3 {
namespace forms = platform::forms;

// The main window's part in the handling of WM_COPYDATA.
class frm_MDI::CopyDataClient : public ovutillib::IOVSubclass {
public:
    explicit CopyDataClient(frm_MDI& window) : window_(window) {}
    int32_t WindowProc(int32_t, int32_t iMsg, int32_t, int32_t lParam) override {
        if (iMsg != forms::wm::WM_COPYDATA) return 0;
        const auto record = forms::copyDataRecord(lParam);
        if (!record) return 0;
        return window_.HandOver(forms::copyDataText(*record)) ? 1 : 0;
    }

private:
    frm_MDI& window_;
};

frm_MDI::frm_MDI() {
    setProperty("ovWindowClass", kMainWindowClass);
    setWindowTitle(QString::fromStdString(gsTitle));
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client_);
    forms::resizeTwips(*this, 12000, 9000);
}

frm_MDI::~frm_MDI() {
    if (subclass_ && copyData_) {
        try {
            subclass_->DetachMessage(copyData_, hWnd_, forms::wm::WM_COPYDATA);
        } catch (...) {
        }
    }
    if (instance_) instance_->close();
}

void frm_MDI::Form_Load() {
    hWnd_ = forms::windowHandle(this);
    copyData_ = std::make_shared<CopyDataClient>(*this);
    subclass_ = std::make_unique<ovutillib::clsOVSubclass>();
    subclass_->AttachMessage(copyData_, hWnd_, forms::wm::WM_COPYDATA);
    instance_ = std::make_unique<ovutillib::instance::InstanceServer>();
    // Another instance may listen already (it did not answer the search): this one then
    // works without being found.
    instance_->listen(gsExeName, this);
}

void frm_MDI::EnableControls() {}

void frm_MDI::LayoutMainWindow() {}

void frm_MDI::MenuAction(const std::string&) {}

void frm_MDI::OpenProjectFiles(const std::string&, int32_t, const std::vector<std::string>&) {}

int32_t frm_MDI::tvValidationHandle() const { return 0; }

bool frm_MDI::HandOver(const std::u16string& text) {
    if (gWindowLibrary) gWindowLibrary->ForceForeground(hWnd_);
    if (text.size() > 1) mod_Main::OpenCommandLineFiles(QString::fromStdU16String(text).toStdString());
    return true;
}

void frm_MDI::closeEvent(QCloseEvent* event) {
    event->accept();
    mod_Main::EndProgram();
}

}  // namespace kestravo3
