/*
 * Builds the options dialog in code and writes each edit straight into the application's shared
 * options object, without a working copy. OK therefore only has to save that object, while Cancel
 * and Escape reload it to undo the edits. The constructor connects the controls before it loads
 * their values, and a flag keeps that loading from counting as a change by the user. OK stays
 * disabled until the first real change. Without an application object the dialog still opens, but
 * stores nothing.
 */
#include "mix/app/frm_Options.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include <cmath>
#include <limits>

#include "mix/app/mod_Globals.h"
#include "mix/model/Application.h"
#include "mix/model/clsOptions.h"
#include "platform/automation/Rounding.h"
#include "platform/automation/LeadingNumber.h"
#include "platform/automation/Variant.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"
#include "platform/forms/WindowHandles.h"
#include "platform/system/YieldHook.h"
#include "shared/utility/PathText.h"
#include "shared/utility/clsOVFileLibrary.h"

namespace ovvanto1 {

namespace forms = platform::forms;
using forms::TwipRect;

namespace {
// Twips, 1440 to the inch: 3324 by 3456 is about 2.3 by 2.4 inches.
constexpr int kWidthTwips = 3324;
constexpr int kHeightTwips = 3456;

// The application owns the object. Callers ask for the pointer each time and test it, as it is
// null when there is no application.
ovvantodom::clsOptions* options() { return go_Application ? go_Application->Options().get() : nullptr; }
}  // namespace

int32_t RecentFilesCount(const std::string& text) { return platform::automation::ValToLong(text); }

frm_Options::frm_Options(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frm_Options");
    setWindowTitle("Options");
    QFont face = font();
    face.setPointSize(8);
    setFont(face);

    chkCreateNewProject = new forms::CheckBox("Create new Project on startup", this);
    lblNumMRUFiles = new QLabel("Maximum number of files to show on the Recent File List on the File Menu:", this);
    lblNumMRUFiles->setWordWrap(true);
    QFont small = lblNumMRUFiles->font();
    small.setPointSizeF(7.0);
    lblNumMRUFiles->setFont(small);
    txtNumMRUFiles = new forms::TextBox(this);
    txtNumMRUFiles->setAlignment(Qt::AlignRight);
    lblPath = new QLabel("Default Data File Path:", this);
    txtPath = new forms::TextBox(this);
    // The user cannot type here, so a new path comes from cmdFindFolderClick, and storing it
    // relies on the change signal of the setText made there.
    txtPath->setReadOnly(true);
    cmdFindFolder = new QToolButton(this);
    cmdFindFolder->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdFindFolder->setToolTip("Find Folder");
    fraUnits = new QGroupBox("Unit System", this);
    optUnit[0] = new forms::OptionButton("USCS", fraUnits);
    optUnit[1] = new forms::OptionButton("Metric", fraUnits);
    cmdOK = new QPushButton("&OK", this);
    // Enter presses OK, but does nothing while OK is disabled. Cancel gives up its automatic
    // default below, so having the focus does not make it the button for Enter.
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdOK->setEnabled(false);
    cmdCancel = new QPushButton("&Cancel", this);
    cmdCancel->setAutoDefault(false);

    forms::setGeometryTwips(*chkCreateNewProject, TwipRect{120, 60, 3000, 255});
    forms::setGeometryTwips(*lblNumMRUFiles, TwipRect{120, 480, 2712, 540});
    forms::setGeometryTwips(*txtNumMRUFiles, TwipRect{2820, 540, 432, 288});
    forms::setGeometryTwips(*lblPath, TwipRect{120, 1020, 2532, 255});
    forms::setGeometryTwips(*txtPath, TwipRect{120, 1260, 2532, 312});
    forms::setGeometryTwips(*cmdFindFolder, TwipRect{2820, 1260, 432, 312});
    forms::setGeometryTwips(*fraUnits, TwipRect{120, 1740, 3132, 1020});
    // Measured from the frame, the button's parent, not from the dialog: 240, 300 inside a frame
    // at 120, 1740 lies at 360, 2040 of the dialog.
    forms::setGeometryTwips(*optUnit[0], TwipRect{240, 300, 2700, 255});
    forms::setGeometryTwips(*optUnit[1], TwipRect{240, 600, 2700, 255});
    forms::setGeometryTwips(*cmdOK, TwipRect{720, 2940, 1092, 372});
    forms::setGeometryTwips(*cmdCancel, TwipRect{2040, 2940, 1092, 372});
    forms::resizeTwips(*this, kWidthTwips, kHeightTwips);
    setFixedSize(size());

    connect(chkCreateNewProject, &forms::CheckBox::clickEvent, this, [this] {
        if (auto* o = options()) o->SetbCreateNewProject(chkCreateNewProject->isChecked());
        MarkChanged(true);
    });
    // Either button writes both flags, so the one switched off is stored together with the one
    // switched on.
    for (auto* option : optUnit)
        connect(option, &forms::OptionButton::clickEvent, this, [this] {
            if (auto* o = options()) {
                o->SetbUSCS(optUnit[0]->value());
                o->SetbMetric(optUnit[1]->value());
            }
            MarkChanged(true);
        });
    // Runs on each edit, not at the end of the input: typing 12 stores the count for "1" first and
    // then the one for "12".
    connect(txtNumMRUFiles, &forms::TextBox::change, this, [this] {
        if (auto* o = options()) o->SetiNumMRUFiles(RecentFilesCount(txtNumMRUFiles->text().toStdString()));
        MarkChanged(true);
    });
    connect(txtPath, &forms::TextBox::change, this, [this] {
        if (auto* o = options()) o->SetsDefaultDataPath(txtPath->text().toStdString());
        MarkChanged(true);
    });
    connect(cmdFindFolder, &QToolButton::clicked, this, [this] { cmdFindFolderClick(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOKClick(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancelClick(); });
    LoadValues();
    loadedOnce_ = true;
}

// The owner's centre less half the dialog's size gives the top left corner: a centre of 500, 400
// and a dialog whose own centre is 110, 115 give 390, 285. Without an owner the position is left
// to Qt.
void frm_Options::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (parentWidget()) move(parentWidget()->window()->geometry().center() - rect().center());
}

// mb_Loaded is false while the controls are filled, because setting a text can raise the same
// change handlers as typing does, and these would enable OK.
void frm_Options::LoadValues() {
    mb_Loaded = false;
    if (auto* o = options()) {
        txtPath->setText(QString::fromStdString(o->sDefaultDataPath()));
        chkCreateNewProject->setChecked(o->bCreateNewProject());
        txtNumMRUFiles->setText(QString::number(o->iNumMRUFiles()));
        optUnit[0]->setValue(o->bUSCS());
        optUnit[1]->setValue(o->bMetric());
    }
    mb_Loaded = true;
    MarkChanged(false);
}

// Works in one direction only: ticking a box and clearing it again leaves OK enabled, as values
// are not compared.
void frm_Options::MarkChanged(bool bChanged) {
    if (mb_Loaded && bChanged && !cmdOK->isEnabled()) cmdOK->setEnabled(true);
}

// The variable goes in as the starting folder and comes back as the chosen one. A cancelled choice
// returns before the text is touched, so OK is not enabled by it.
void frm_Options::cmdFindFolderClick() {
    std::string folder = txtPath->text().toStdString();
    ovutillib::clsOVFileLibrary files;
    if (!files.BrowseFolderEx(folder, forms::windowHandle(this), "Browse for Default Data File Path...")) return;
    txtPath->setText(QString::fromStdString(ovutillib::pathtext::AddDirSep(folder)));
}

void frm_Options::cmdOKClick() {
    if (auto* o = options()) {
        // A newly chosen data path also becomes the folder in which the next Open or Save As
        // dialog starts.
        if (o->bDefaultPathChanged()) gs_LastPath = o->sDefaultDataPath();
        o->SaveOptions();
    }
    accept();
    platform::system::yieldEvents();
}

// Closing alone would not undo anything, since the edits are already in the shared options; they
// have to be loaded again.
void frm_Options::cmdCancelClick() {
    if (auto* o = options()) o->LoadOptions();
    reject();
    platform::system::yieldEvents();
}

void frm_Options::keyPressEvent(QKeyEvent* event) {
    // QDialog's own handling of Escape would only reject the dialog and skip the reload, so the
    // key takes the way of the Cancel button.
    if (event->key() == Qt::Key_Escape) {
        cmdCancelClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ovvanto1
