#include "app/frame/frm_Options.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include "app/frame/frm_MDI.h"
#include "app/frame/mod_LocateEnvData.h"
#include "app/frame/mod_Main.h"
#include "app/frame/services/ProgramState.h"
#include "app/frame/services/clsKV3Options.h"
#include "platform/automation/LeadingNumber.h"
#include "platform/automation/Variant.h"
#include "platform/forms/Controls.h"
#include "platform/forms/MousePointer.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WindowHandles.h"
#include "platform/system/YieldHook.h"
#include "shared/utility/MessageBoxHook.h"
#include "shared/utility/clsOVFileLibrary.h"

namespace kestravo3 {

namespace forms = platform::forms;
using forms::TwipRect;

namespace {

// The page tree: key, text, parent, page (-1 for the folder).
struct OptionNode {
    const char* key;
    const char* text;
    const char* parent;
    int page;
};
constexpr OptionNode kOptionNodes[] = {
    {"Fprogramsettings", "Program Settings", "", -1},
    {"general", "General", "Fprogramsettings", 0},
    {"filelocations", "File Locations", "Fprogramsettings", 1},
    {"mru", "Recent Files", "Fprogramsettings", 2},
};
constexpr int kKeyRole = Qt::UserRole + 1;

constexpr TwipRect kPage{2280, 120, 4935, 3135};

}  // namespace

frm_Options::frm_Options(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frm_Options"));
    setWindowTitle(QStringLiteral("Options"));
    tvOptionList_ = new QTreeWidget(this);
    tvOptionList_->setObjectName(QStringLiteral("tvOptionList"));
    tvOptionList_->setHeaderHidden(true);
    forms::setGeometryTwips(*tvOptionList_, TwipRect{120, 120, 2040, 3135});
    QObject::connect(tvOptionList_, &QTreeWidget::itemClicked, this,
                     [this](QTreeWidgetItem* item, int) { tvOptionList_NodeClick(item); });
    for (std::size_t i = 0; i < fraTab_.size(); ++i) {
        fraTab_[i] = new QGroupBox(this);
        fraTab_[i]->setObjectName(QStringLiteral("fraTab%1").arg(i));
        fraTab_[i]->setProperty("Tag", QString::fromUtf8(kOptionNodes[i + 1].key));
        // Designed side by side; Form_Load lays them onto the first.
        forms::setGeometryTwips(*fraTab_[i], TwipRect{kPage.left + static_cast<int>(i) * 5000, kPage.top,
                                                      kPage.width, kPage.height});
    }
    auto label = [](const char* text, QWidget* parent, TwipRect r) {
        auto* l = new QLabel(QString::fromUtf8(text), parent);
        forms::setGeometryTwips(*l, r);
        return l;
    };
    // General.
    QGroupBox* general = fraTab_[0];
    label("User Name:", general, {120, 360, 1200, 255});
    txtEngineer_ = new forms::TextBox(general);
    forms::setGeometryTwips(*txtEngineer_, {1380, 300, 3360, 315});
    chkCreateNewProject_ = new forms::CheckBox(QStringLiteral("Create new project on startup?"), general);
    forms::setGeometryTwips(*chkCreateNewProject_, {120, 840, 4600, 255});
    chkPromptAnalysisSave_ = new forms::CheckBox(QStringLiteral("Prompt to save before Analyzing."), general);
    forms::setGeometryTwips(*chkPromptAnalysisSave_, {120, 1200, 4600, 255});
    label("Unit System:", general, {120, 1680, 1200, 255});
    optUnit_[0] = new forms::OptionButton(QStringLiteral("USCS"), general);
    optUnit_[1] = new forms::OptionButton(QStringLiteral("Metric"), general);
    forms::setGeometryTwips(*optUnit_[0], {1380, 1680, 1200, 255});
    forms::setGeometryTwips(*optUnit_[1], {2700, 1680, 1200, 255});
    // File locations.
    QGroupBox* locations = fraTab_[1];
    label("Default Data File Path:", locations, {120, 300, 4600, 255});
    label("Environment Data Path:", locations, {120, 1440, 4600, 255});
    auto* line = new QFrame(locations);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    forms::setGeometryTwips(*line, {120, 1200, 4680, 30});
    for (std::size_t i = 0; i < 2; ++i) {
        const int top = i == 0 ? 600 : 1740;
        txtPath_[i] = new forms::TextBox(locations);
        txtPath_[i]->setObjectName(QStringLiteral("txtPath%1").arg(i));
        txtPath_[i]->setReadOnly(true);
        forms::setGeometryTwips(*txtPath_[i], {120, top, 4200, 315});
        cmdFindFolder_[i] = new QToolButton(locations);
        cmdFindFolder_[i]->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
        cmdFindFolder_[i]->setToolTip(QStringLiteral("Find Folder"));
        forms::setGeometryTwips(*cmdFindFolder_[i], {4380, top, 375, 315});
        const int index = static_cast<int>(i);
        QObject::connect(cmdFindFolder_[i], &QToolButton::clicked, this, [this, index] { cmdFindFolder_Click(index); });
        QObject::connect(txtPath_[i], &forms::TextBox::change, this, [this, index] {
            if (!gOptions) return;
            const std::string text = txtPath_[static_cast<std::size_t>(index)]->text().toStdString();
            if (index == 0) gOptions->sDefaultDataFilePath(text);
            else gOptions->sEnvDataPath(text);
            SetModified(true);
        });
    }
    cmdAutoDetect_ = new QPushButton(QStringLiteral("Auto Detect"), locations);
    forms::setGeometryTwips(*cmdAutoDetect_, {3240, 2160, 1515, 375});
    cmdAutoDetect_->setAutoDefault(false);
    QObject::connect(cmdAutoDetect_, &QPushButton::clicked, this, [this] { cmdAutoDetect_Click(); });
    // Recent files.
    QGroupBox* mru = fraTab_[2];
    label("Maximum number of files to show:", mru, {120, 360, 3200, 255});
    txtNumMRUFiles_ = new forms::TextBox(mru);
    txtNumMRUFiles_->setTypingLimit(2);
    forms::setGeometryTwips(*txtNumMRUFiles_, {3420, 300, 495, 315});
    chkMRUFullPaths_ = new forms::CheckBox(QStringLiteral("Show full paths in File menu?"), mru);
    forms::setGeometryTwips(*chkMRUFullPaths_, {120, 840, 4600, 255});
    auto* note = label("These settings apply to the \"Recent Files\" menus on the main window under &File.", mru,
                       {120, 1320, 4600, 600});
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setEnabled(false);
    // Buttons.
    cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
    cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdApply_ = new QPushButton(QStringLiteral("&Apply"), this);
    cmdOK_->setDefault(true);
    cmdOK_->setEnabled(false);
    cmdCancel_->setAutoDefault(false);
    cmdApply_->setAutoDefault(false);
    forms::setGeometryTwips(*cmdOK_, {3720, 3420, 1095, 375});
    forms::setGeometryTwips(*cmdCancel_, {4920, 3420, 1095, 375});
    forms::setGeometryTwips(*cmdApply_, {6120, 3420, 1095, 375});
    QObject::connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    QObject::connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    QObject::connect(cmdApply_, &QPushButton::clicked, this, [this] { cmdApply_Click(); });

    // The change handlers: the option at once, then modified.
    QObject::connect(txtEngineer_, &forms::TextBox::change, this, [this] {
        if (gOptions) gOptions->sEngineerName(txtEngineer_->text().toStdString());
        SetModified(true);
    });
    QObject::connect(txtNumMRUFiles_, &forms::TextBox::change, this, [this] {
        if (gOptions) gOptions->iNumMRUFiles(platform::automation::ValToLong(txtNumMRUFiles_->text().toStdString()));
        SetModified(true);
    });
    auto checkHandler = [this](forms::CheckBox* box, void (clsKV3Options::*set)(bool)) {
        QObject::connect(box, &forms::CheckBox::clickEvent, this, [this, box, set] {
            if (gOptions) (gOptions.get()->*set)(box->value() == forms::CheckBox::Checked);
            SetModified(true);
        });
    };
    checkHandler(chkCreateNewProject_, &clsKV3Options::bCreateNewProject);
    checkHandler(chkPromptAnalysisSave_, &clsKV3Options::bPromptAnalysisSave);
    checkHandler(chkMRUFullPaths_, &clsKV3Options::bMRUFullPaths);
    for (forms::OptionButton* option : optUnit_)
        QObject::connect(option, &forms::OptionButton::clickEvent, this, [this] {
            if (gOptions) {
                gOptions->bUSCS(optUnit_[0]->value());
                gOptions->bMetric(optUnit_[1]->value());
            }
            SetModified(true);
        });
    forms::resizeTwips(*this, 7335, 3930);
    setFixedSize(size());
    Form_Load();
}

void frm_Options::Form_Load() {
    const QRect first = fraTab_[0]->geometry();
    for (std::size_t i = 1; i < fraTab_.size(); ++i) fraTab_[i]->setGeometry(first);
    LoadControls();
    FillOptionTree();
}

void frm_Options::LoadControls() {
    loaded_ = false;
    if (gOptions) {
        txtEngineer_->setText(QString::fromStdString(gOptions->sEngineerName()));
        txtPath_[0]->setText(QString::fromStdString(gOptions->sDefaultDataFilePath()));
        txtPath_[1]->setText(QString::fromStdString(gOptions->sEnvDataPath()));
        chkCreateNewProject_->setValue(gOptions->bCreateNewProject() ? 1 : 0);
        txtNumMRUFiles_->setText(QString::number(gOptions->iNumMRUFiles()));
        chkMRUFullPaths_->setValue(gOptions->bMRUFullPaths() ? 1 : 0);
        optUnit_[0]->setValue(gOptions->bUSCS());
        optUnit_[1]->setValue(gOptions->bMetric());
        chkPromptAnalysisSave_->setValue(gOptions->bPromptAnalysisSave() ? 1 : 0);
    }
    loaded_ = true;
    SetModified(false);
}

void frm_Options::FillOptionTree() {
    tvOptionList_->clear();
    QTreeWidgetItem* root = nullptr;
    for (const OptionNode& n : kOptionNodes) {
        auto* item = *n.parent && root ? new QTreeWidgetItem(root) : new QTreeWidgetItem(tvOptionList_);
        item->setText(0, QString::fromUtf8(n.text));
        item->setData(0, kKeyRole, QString::fromUtf8(n.key));
        item->setIcon(0, style()->standardIcon(*n.parent ? QStyle::SP_FileIcon : QStyle::SP_DirIcon));
        if (!*n.parent) root = item;
    }
    if (root) root->setExpanded(true);
    QTreeWidgetItem* general = node("general");
    tvOptionList_->setCurrentItem(general);
    ShowPage("general");
}

QTreeWidgetItem* frm_Options::node(const std::string& key) const {
    const QString wanted = QString::fromStdString(key);
    for (QTreeWidgetItemIterator it(tvOptionList_); *it; ++it)
        if ((*it)->data(0, kKeyRole).toString() == wanted) return *it;
    return nullptr;
}

void frm_Options::ShowPage(const std::string& sKey) {
    const QString key = QString::fromStdString(sKey);
    QTreeWidgetItem* item = node(sKey);
    for (QGroupBox* frame : fraTab_) {
        const bool mine = frame->property("Tag").toString() == key;
        if (mine && item) frame->setTitle(item->text(0));
        frame->setVisible(mine);
    }
}

void frm_Options::tvOptionList_NodeClick(QTreeWidgetItem* item) {
    if (!item) return;
    const std::string key = item->data(0, kKeyRole).toString().toStdString();
    // Folder keys begin with an upper-case F; "filelocations" is a page.
    if (!key.empty() && key.front() == 'F') return;
    ShowPage(key);
}

void frm_Options::ClickOptionNode(QTreeWidgetItem* oNode) { tvOptionList_NodeClick(oNode); }

void frm_Options::SetModified(bool bModified) {
    if (!loaded_) return;
    if (bModified && !cmdOK_->isEnabled()) cmdOK_->setEnabled(true);
    cmdApply_->setEnabled(bModified);
}

void frm_Options::cmdFindFolder_Click(int index) {
    ovutillib::clsOVFileLibrary files;
    std::string folder;
    const std::string caption = index == 0 ? "Browse for Default Data File Path..." : "Browse for Environment Data...";
    if (!files.BrowseFolderEx(folder, forms::windowHandle(this), caption)) return;
    txtPath_[static_cast<std::size_t>(index)]->setText(QString::fromStdString(files.AddDirSep(folder)));
    SetModified(true);
}

void frm_Options::cmdAutoDetect_Click() {
    forms::HourglassCursor hourglass;
    if (mod_LocateEnvData::LocateEnvData()) {
        if (gOptions) txtPath_[1]->setText(QString::fromStdString(gOptions->sEnvDataPath()));
        SetModified(true);
    } else {
        constexpr int32_t kInformation = 64;
        ovutillib::showMessageBox(
            "The environment data could not be located.\r\nPlease select the location of the data manually.",
            kInformation, gsTitle);
    }
}

void frm_Options::cmdApply_Click() {
    SetModified(false);
    if (gOptions) gOptions->SaveOptions();
}

void frm_Options::cmdOK_Click() {
    if (gOptions) gOptions->SaveOptions();
    closing_ = true;
    accept();
    platform::system::yieldEvents();
}

void frm_Options::cmdCancel_Click() {
    if (gOptions) gOptions->LoadOptions();
    closing_ = true;
    QDialog::reject();
    platform::system::yieldEvents();
}

void frm_Options::reject() {
    if (closing_) {
        QDialog::reject();
        return;
    }
    cmdCancel_Click();
}

void frm_Options::closeEvent(QCloseEvent* event) {
    closing_ = true;
    QDialog::closeEvent(event);
}

void ShowOptionsDialog(const std::string& page) {
    frm_Options dialog(gMDI.get());
    if (QTreeWidgetItem* item = dialog.node(page)) {
        dialog.tvOptionList()->setCurrentItem(item);
        dialog.ClickOptionNode(item);
    }
    dialog.exec();
}

}  // namespace kestravo3
