#pragma once

// Keys of the demo plant that seedDemoPlant writes, for tests and the demo host.

namespace hostdb::demo {

// Companies. The first carries a logo and accented letters in its name.
inline constexpr int kCompany = 1;
inline constexpr const char* kCompanyName = "FRIGORÍFICO AÇORES LTDA";
inline constexpr const char* kCompanySif = "4321";
inline constexpr int kOtherCompany = 2;
inline constexpr const char* kOtherCompanyName = "CARNES DO VALE S.A.";

// Production lines of kCompany with automated conveyors, and one manual line of
// kOtherCompany.
inline constexpr double kLineConveyor = 1;  // count mode, quantity pre-labels, alphanumeric ids
inline constexpr double kLinePieces = 2;    // piece mode, pre-labels tied to production orders
inline constexpr double kLineManual = 3;    // no conveyor
inline constexpr double kLineOrders = 4;    // count mode, pre-labels tied to production orders
inline constexpr int kFactoryCodeConveyor = 7;
inline constexpr int kFactoryCodePieces = 12;

// Label layouts.
inline constexpr double kLayoutProduct = 101;   // ZPL, product pre-label by pre-label number
inline constexpr double kLayoutQuantity = 102;  // ZPL, quantity pre-label, ^PQ copies
inline constexpr double kLayoutBox = 103;       // ZPL, production box label
inline constexpr double kLayoutInactive = 104;  // ZPL, switched off
inline constexpr double kLayoutOlder = 105;     // field-by-field definitions
inline constexpr double kLanguagePortuguese = 1;
inline constexpr double kLanguageSpanish = 2;

// Families and products.
inline constexpr double kFamilyHindquarter = 10;
inline constexpr double kFamilyForequarter = 20;
inline constexpr double kFamilyOffal = 30;
inline constexpr double kProductPicanha = 1001;  // "10001", weighed (KG)
inline constexpr const char* kProductPicanhaCode = "10001";
inline constexpr double kProductAlcatra = 1002;   // "10002", weighed (KG)
inline constexpr double kProductFraldinha = 1005; // "10005", counted in boxes (CX)
inline constexpr double kProductFigado = 1010;    // "30001", counted in boxes (CX)
inline constexpr double kProductLingua = 1012;    // "30003", weighed (KG)
inline constexpr int kProductCount = 13;          // twelve cuts and one raw material

// Today's production programmes and orders.
inline constexpr double kProgrammeConveyorToday = 501;  // kLineConveyor, hindquarter; started
inline constexpr double kProgrammePiecesToday = 503;    // kLinePieces, hindquarter; not started
inline constexpr double kProgrammeOffalToday = 504;     // kLinePieces, offal
inline constexpr double kProgrammeOrdersToday = 505;    // kLineOrders, forequarter
inline constexpr double kProgrammeConveyorYesterday = 511;
inline constexpr double kOrderContrafile = 801;  // on kProgrammePiecesToday
inline constexpr double kOrderFigado = 802;      // on kProgrammeOffalToday
inline constexpr double kOrderAcem = 804;        // on kProgrammeOrdersToday, first
inline constexpr double kOrderPeito = 805;       // on kProgrammeOrdersToday

// What label validation meets. The conveyor line's programme deboned kDeboningHeads
// hindquarters (order kOrderDeboning, some weight already returned to stock); today's
// slaughter gives the piece line's items their carcasses; kItemGeneric is a small item
// (40 kg + 5 %) that already holds one 25 kg box; a reception brought a traced
// hindquarter item in KG with kTracedBalance kg still to produce and one in boxes
// already over-produced.
inline constexpr double kOrderDeboning = 803;    // on kProgrammeConveyorToday
inline constexpr int kDeboningHeads = 24;
inline constexpr double kDeboningBalance = 2350; // kg left for returns of picanha
inline constexpr int kSlaughterCarcasses = 6;
inline constexpr double kItemGeneric = 5023;     // on programme 502, product 1007 "20002"
inline constexpr double kReception = 701;
inline constexpr double kTracedItemKg = 7011;
inline constexpr double kTracedBalance = 20;
inline constexpr double kTracedItemUnits = 7012;

// Weighing stations of kCompany and their label printer resolutions.
inline constexpr const char* kStation203 = "BALANCA01";
inline constexpr const char* kStation300 = "BALANCA02";
inline constexpr const char* kStation600 = "BALANCA03";

// A user with lines and full rights beside the demo operator (who may not delete).
inline constexpr const char* kSupervisor = "SUPERVISOR";
inline constexpr const char* kRole = "KORVA_USER";

}  // namespace hostdb::demo
