#include "ui/Forms.h"

#include "ui/UAbout.h"
#include "ui/UDirBox.h"
#include "ui/UFMC.h"
#include "ui/UFMT.h"
#include "ui/UFSD.h"
#include "ui/UFTD.h"
#include "ui/UFWS.h"
#include "ui/UFilterSelection.h"
#include "ui/UMisList.h"

namespace kmfm::ui {

TfrmMisList* frmMisList{};
TfrmDirBox* frmDirBox{};
TAboutBox* AboutBox{};
TfrmFilterSelection* frmFilterSelection{};
TfrmWS* frmWS{};
TfrmMT* frmMT{};
TfrmSD* frmSD{};
TfrmTD* frmTD{};
TfrmMC* frmMC{};

namespace {
template <class T>
void Create(std::unique_ptr<T>& owner, T*& global)
{
    owner = std::make_unique<T>();
    global = owner.get();
}
} // namespace

TFormSet::TFormSet()
{
    Create(misList_, frmMisList);
    Create(dirBox_, frmDirBox);
    Create(aboutBox_, AboutBox);
    Create(filterSelection_, frmFilterSelection);
    Create(ws_, frmWS);
    Create(mt_, frmMT);
    Create(sd_, frmSD);
    Create(td_, frmTD);
    Create(mc_, frmMC);
}

TFormSet::~TFormSet()
{
    frmMC = nullptr;
    frmTD = nullptr;
    frmSD = nullptr;
    frmMT = nullptr;
    frmWS = nullptr;
    frmFilterSelection = nullptr;
    AboutBox = nullptr;
    frmDirBox = nullptr;
    frmMisList = nullptr;
}

} // namespace kmfm::ui
