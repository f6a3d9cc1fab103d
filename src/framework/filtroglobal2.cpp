/*
 * Lets the user edit filter criteria in a modal dialog and rewrites the caller's query with them.
 * The caller may fill Q_Criterio beforehand, then calls Filtro and reads OK afterwards. Filtro
 * cuts the old condition out of the statement, adds the one made by buildFilterCondition and tries
 * the result on QryTeste. MTable is changed only after that trial has opened, so a rejected filter
 * leaves it as it was. While rows are edited, a change of operator clears the values it does not
 * use.
 */
#include "framework/filtroglobal2.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/filtercondition.h"
#include "framework/statementmarkers.h"
#include "framework/toolbar.h"
#include "platform/core/exceptions.h"
#include "platform/ui/guard.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/modal.h"

using platform::Variant;
using platform::db::Query;
using platform::ui::GridColumn;
using namespace platform::ui;

namespace {

// Both must equal the operator texts in filtercondition.cpp, since the criteria rows hold those
// texts.
const QString kNulo = QStringLiteral("NULO");
const QString kEntre = QStringLiteral("ENTRE");

QLabel* boldNavyLabel(const QString& text, QWidget* parent, int width) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: navy;"));
    if (width > 0) label->setFixedWidth(width);
    return label;
}

// Reads the operator of a given row, which need not be the current record, as the grid asks about
// cells anywhere. Without the field it returns an empty text, which equals neither constant.
QString operatorOf(platform::db::Dataset& criteria, int row) {
    platform::db::Field* f = criteria.FindField(QStringLiteral("OPERADOR"));
    return f ? criteria.viewValue(row, f->Index()).toText().trimmed() : QString();
}

}  // namespace

// The navigator and the grid both work on Q_Criterio through DS_Criterio. The list of columns in
// DBComboBox1 is left empty here, because it depends on the query that Filtro receives.
TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* owner) : TForm(owner), DS_Criterio(new DataSource(this)) {
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    setWindowTitle(QStringLiteral("Filtro"));
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(602, 309);
    makeCriteriaStore(Q_Criterio, UpdateSQL1);
    Q_Criterio.AfterInsert = [this](platform::db::Dataset&) { Q_CriterioAfterInsert(); };
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));
    DS_Criterio->setDataSet(&Q_Criterio);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBarFrame frame = buildToolBar(this, layout);
    B_OK = addToolButton(frame.toolBar, QStringLiteral("B_OK"), QStringLiteral("&OK"), {});
    B_Cancela = addToolButton(frame.toolBar, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), {});
    connect(B_OK, &QToolButton::clicked, this, [this] { guarded(this, [this] { B_OK1Click(); }); });
    connect(B_Cancela, &QToolButton::clicked, this, [this] { guarded(this, [this] { B_Cancela1Click(); }); });

    auto* header = new QWidget(this);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(8, 4, 8, 2);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(boldNavyLabel(QStringLiteral("Critério de Seleção"), header, 0));
    titleRow->addStretch();
    DBNavigator1 = new DBNavigator(header);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setVisibleButtons({NavigateBtn::nbInsert, NavigateBtn::nbDelete});
    // Deleting a criterion removes a cached row and nothing in the database, so no question is
    // asked.
    DBNavigator1->ConfirmDelete = false;
    DBNavigator1->setDataSource(DS_Criterio);
    titleRow->addWidget(DBNavigator1);
    headerLayout->addLayout(titleRow);
    auto* titles = new QHBoxLayout;
    titles->setSpacing(0);
    // The widths follow the grid columns below: 48 for the untitled connector, 192, 105, and 228
    // for the two value columns of 114 each. Change them together.
    titles->addSpacing(48);
    titles->addWidget(boldNavyLabel(QStringLiteral("Campo"), header, 192));
    titles->addWidget(boldNavyLabel(QStringLiteral("Operador"), header, 105));
    titles->addWidget(boldNavyLabel(QStringLiteral("Valor"), header, 228));
    titles->addStretch();
    headerLayout->addLayout(titles);
    layout->addWidget(header);

    DBCtrlGrid1 = new GridTableView(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    // Holds the addresses of the column members, so the loop creates the columns and fills
    // DBComboBox1 and the others. The members cannot be used before that loop.
    const struct {
        GridColumn** column;
        const char* name;
        const char* field;
        int width;
    } columns[] = {{&DBComboBox3, "DBComboBox3", "CONECTOR", 48}, {&DBComboBox1, "DBComboBox1", "CAMPO", 192},
                   {&DBComboBox2, "DBComboBox2", "OPERADOR", 105}, {&DBEdit1, "DBEdit1", "VALOR1", 114},
                   {&DBEdit2, "DBEdit2", "VALOR2", 114}};
    for (const auto& c : columns) {
        *c.column = DBCtrlGrid1->CreateColumn(QLatin1String(c.name));
        (*c.column)->setFieldName(QLatin1String(c.field));
        (*c.column)->setWidth(c.width);
    }
    // These texts must be the ones kConnectors knows, otherwise the filter is refused.
    DBComboBox3->setPickList({QStringLiteral("E"), QStringLiteral("OU")}, true);
    QStringList operators = filterOperators();
    operators.sort();
    DBComboBox2->setPickList(operators, true);
    QFont font = DBCtrlGrid1->font();
    font.setBold(true);
    GridStyles styles;
    styles.font = font;
    styles.contentText = QColor(Qt::darkBlue);
    DBCtrlGrid1->setStyles(styles);
    DBCtrlGrid1->setRowHeight(29);
    DBCtrlGrid1->table().horizontalHeader()->hide();
    // Room for eight rows of 29, 234 in all, so the number here has to follow the row height set
    // above.
    DBCtrlGrid1->table().setFixedHeight(8 * 29 + 2);
    DBCtrlGrid1->setAppending(true);
    DBCtrlGrid1->setGoToNextCellOnEnter(true);
    // The first value waits while the operator is NULO, the second unless it is ENTRE.
    DBCtrlGrid1->CanEditCell() = [this](GridColumn* column, int row) {
        if (column == DBEdit1) return operatorOf(Q_Criterio, row) != kNulo;
        if (column == DBEdit2) return operatorOf(Q_Criterio, row) == kEntre;
        return true;
    };
    DBCtrlGrid1->setDataSource(DS_Criterio);
    layout->addWidget(DBCtrlGrid1);
    layout->addStretch();
    // Reacts to the operator column alone. The value fields that operatorChanged clears also
    // report changes, and the index test keeps those from calling it again.
    connect(DS_Criterio, &DataSource::fieldChanged, this, [this](int field) {
        platform::db::Field* op = Q_Criterio.FindField(QStringLiteral("OPERADOR"));
        if (op && field == op->Index()) guarded(this, [this] { operatorChanged(); });
    });
}

// The data source is a child and would outlive the criteria it listens to.
TF_FiltroGlobal2::~TF_FiltroGlobal2() { DS_Criterio->setDataSet(nullptr); }

// Gives a new row a connector, an operator and the first column of the query, so that only the
// value is left to type. CampoDefault is set by Filtro before the dialog appears.
void TF_FiltroGlobal2::Q_CriterioAfterInsert() {
    Q_Criterio.FieldByName(QStringLiteral("CONECTOR")).setAsString(QStringLiteral("E"));
    Q_Criterio.FieldByName(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("IGUAL"));
    Q_Criterio.FieldByName(QStringLiteral("CAMPO")).setAsString(CampoDefault);
}

// Clears values that the new operator does not take, as their cells can no longer be edited. Going
// from ENTRE to IGUAL drops VALOR2, and going to NULO drops both.
void TF_FiltroGlobal2::operatorChanged() {
    const QString op = Q_Criterio.FieldByName(QStringLiteral("OPERADOR")).AsString().trimmed();
    if (op == kNulo) Q_Criterio.FieldByName(QStringLiteral("VALOR1")).setValue(Variant::null());
    if (op != kEntre) Q_Criterio.FieldByName(QStringLiteral("VALOR2")).setValue(Variant::null());
}

// The focus leaves an open cell editor first, so what it holds reaches the criteria.
void TF_FiltroGlobal2::B_OK1Click() {
    B_OK->setFocus();
    done(mrOk);
}

void TF_FiltroGlobal2::B_Cancela1Click() { done(mrCancel); }

// Offers the fields MTable has now, so these must be known before the call. With no fields the
// column list is empty and no criterion can be valid.
void TF_FiltroGlobal2::Filtro(Query& MTable) {
    std::vector<FilterColumn> columns;
    for (int i = 0; i < MTable.FieldCount(); ++i) {
        columns.push_back({MTable.Fields(i).FieldName(), MTable.Fields(i).DataType()});
    }
    QStringList names;
    for (const FilterColumn& c : columns) names << c.name;
    DBComboBox1->setPickList(names, true);
    CampoDefault = names.value(0);
    ParametersValues.clear();
    // The values are saved by position, in step with MTable.Params(), and matched with names and
    // types again further down.
    for (const auto& p : MTable.Params()) ParametersValues.push_back(p.Value());
    // Empties the saved values on whichever way the method is left, including an exception.
    struct Forget {
        std::vector<Variant>& values;
        ~Forget() { values.clear(); }
    } forget{ParametersValues};

    QStringList work = MTable.SQL();
    QStringList order;
    if (Q_Criterio.Active()) Q_Criterio.First();
    // Stays false until the last statement, so a cancel, an error or an exception all tell the
    // caller that no filter was applied.
    OK = false;
    if (execModal(*this) != mrOk) return;

    // A row still being typed is posted first, so that it is among the rows read below.
    if (Q_Criterio.State() != platform::db::DatasetState::Browse) Q_Criterio.Post();
    const int whereAt = markerLine(work, kWhereMarker);
    const int orderAt = markerLine(work, kOrderByMarker);
    if (orderAt > 0) {
        order = work.mid(orderAt);
        work = work.mid(0, orderAt);
    }
    if (whereAt > 0 && whereAt < work.size()) work = work.mid(0, whereAt);

    std::vector<FilterCriterion> criteria;
    // Reads the rows by number, without moving the current record of the dialog's grid.
    for (int row = 0; Q_Criterio.Active() && row < Q_Criterio.RecordCount(); ++row) {
        const auto text = [&](const char* field) {
            return Q_Criterio.viewValue(row, Q_Criterio.FieldByName(QLatin1String(field)).Index()).toText();
        };
        criteria.push_back({text("CONECTOR"), text("CAMPO"), text("OPERADOR"), text("VALOR1"), text("VALOR2")});
    }
    FilterCondition condition;
    const FilterError error = buildFilterCondition(criteria, columns, condition);
    // A bad date gets a message of its own. InvalidCriterion passes on, skips the trial and ends
    // in the general message, as passed is still false.
    if (error == FilterError::InvalidDate) {
        MessageDlg(QStringLiteral("Data Inválida!\n\rFormato válido : DD/MM/AAAA"), MsgDlgType::mtError, {MsgDlgBtn::mbOK});
        platform::abortSilently();
    }
    work << condition.lines;

    // The query's own parameters keep their values through the rewriting.
    struct Kept {
        QString name;
        platform::db::FieldType type;
        Variant value;
    };
    std::vector<Kept> kept;
    for (size_t i = 0; i < ParametersValues.size(); ++i) {
        const auto& p = MTable.Params()[static_cast<int>(i)];
        kept.push_back({p.Name(), p.DataType(), ParametersValues[i]});
    }
    // A parameter of the previous filter may have the name of a new one.
    const auto isCriterion = [&](const QString& name) {
        return std::any_of(condition.values.begin(), condition.values.end(),
                           [&](const auto& v) { return v.name.compare(name, Qt::CaseInsensitive) == 0; });
    };
    const auto set = [](platform::db::Param& p, platform::db::FieldType type, const Variant& value) {
        p.Clear();
        p.setDataType(type);
        p.setValue(value);
    };
    // Used for both the trial and the real query, so they run with the same values. If the old
    // filter had FILTRO_1 to FILTRO_3 and the new one has one value, FILTRO_1 takes the new value,
    // and the other two are skipped because the new text does not contain them.
    const auto bind = [&](Query& q) {
        for (const Kept& k : kept) {
            platform::db::Param* p = q.Params().FindParam(k.name);
            if (p && !isCriterion(k.name)) set(*p, k.type, k.value);
        }
        for (const auto& v : condition.values) set(q.ParamByName(v.name), v.type, v.value);
    };
    bool passed = false;
    if (error == FilterError::None) {
        // With no criteria the statement has no filter condition left, so the added test must
        // begin with WHERE; otherwise it continues the condition with AND. The ordering lines are
        // not part of the trial.
        QryTeste.setSQL(work + QStringList{criteria.empty() ? QStringLiteral("WHERE 1 = 0") : QStringLiteral("AND 1 = 0")});
        try {
            bind(QryTeste);
            QryTeste.Open();
            passed = true;
        } catch (const std::exception&) {
            passed = false;
        }
        QryTeste.Close();
    }
    if (!passed) {
        MessageDlg(QStringLiteral("Erro no Critério de Seleção!"), MsgDlgType::mtError, {MsgDlgBtn::mbOK});
        // MTable still has its old statement here, and with OK false the caller keeps its old
        // criteria.
        return;
    }
    // The values are bound after the text is set, because the placeholders to fill are those of
    // the new statement. An empty criteria table ends here as well, with the old condition
    // removed.
    MTable.setSQL(work + order);
    bind(MTable);
    MTable.Open();
    OK = true;
}
