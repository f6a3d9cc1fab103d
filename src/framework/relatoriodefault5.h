#pragma once

#include <QObject>

#include "platform/ui/bandedreport.h"

// The house page frame of reports: A4 portrait, the company logo and the title in the
// page header, the company line, date of printing and page number in the footer.
class TF_Relatorio_Default5 : public QObject {
    Q_OBJECT
public:
    explicit TF_Relatorio_Default5(QObject* owner = nullptr);
    ~TF_Relatorio_Default5() override;

    platform::ui::BandedReport QuickRep;
    platform::ui::report::Band& QRBand2;  // page header
    platform::ui::report::Band& QRBand4;  // page footer
    platform::ui::report::Item& QRLabel1;  // title
    platform::ui::report::Picture& QRImage1;
    platform::ui::report::Line& QRShape2;
    platform::ui::report::Line& ShapeRodape;

    virtual void QuickRepBeforePrint();
    virtual void QRBand2BeforePrint();

    // Qt's print preview of the report (modal).
    void Preview();

protected:
    // The footer items that move when the page turns to landscape.
    platform::ui::report::Item& footerItem(const char* name);

private:
    void loadLogo();
    bool logoLoaded_ = false;
};
