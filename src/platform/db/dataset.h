#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/variant.h"
#include "platform/db/connection.h"
#include "platform/db/fieldtype.h"

namespace platform::db {

class Dataset;

// A column of an open dataset, reading the current row.
class Field {
public:
    Field(Dataset& dataset, int index, ColumnInfo info);

    const QString& FieldName() const { return info_.name; }
    FieldType DataType() const { return info_.type; }
    int Size() const { return info_.size; }
    int Index() const { return index_; }

    Variant Value() const;
    void setValue(const Variant& value);
    bool IsNull() const { return Value().isEmpty(); }
    QString AsString() const { return Value().toText(); }
    double AsFloat() const;
    qint64 AsInteger() const;
    DateTime AsDateTime() const;
    void setAsString(const QString& v);
    void setAsFloat(double v) { setValue(v); }
    void setAsInteger(qint64 v) { setValue(v); }
    void setAsDateTime(DateTime v) { setValue(v); }

private:
    Dataset& dataset_;
    int index_;
    ColumnInfo info_;
};

enum class DatasetState { Inactive, Browse, Edit, Insert };

// What changed in a dataset, for the controls that show it. Rows are counted as a
// grid shows them: a row being inserted is part of the list at its place.
enum class DatasetChange { Reset, Scrolled, State, FieldValue, RowInserted, RowRemoved, RowChanged };

class UpdateSQL;

// Rows read at Open and held in memory, so no cursor keeps the connection busy.
// Editing works on this cache; cached updates write it back through an update object.
class Dataset {
public:
    using Event = std::function<void(Dataset&)>;

    Dataset();
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    void Open();
    void Close();
    bool Active() const { return state_ != DatasetState::Inactive; }
    DatasetState State() const { return state_; }

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    Field& Fields(int index);
    Field& FieldByName(const QString& name);  // raises "Field 'X' not found"
    Field* FindField(const QString& name);    // letter case ignored
    QStringList FieldNames() const;

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const { return current_ + 1; }
    void setRecNo(int recNo);
    // Moves to the first row whose field equals the value (text compared exactly).
    bool Locate(const QString& fieldName, const Variant& value);

    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();

    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose, AfterScroll;
    Event OnNewRecord, AfterInsert, AfterEdit, BeforePost, AfterPost;
    Event BeforeDelete, AfterDelete, OnStateChange;

    // Controls listen here; the events above belong to the window that owns the dataset.
    // `where` is a row for row changes, a field index for FieldValue.
    using Listener = std::function<void(DatasetChange change, int where)>;
    int addListener(Listener listener);
    void removeListener(int id);

    // The rows as a grid shows them, the one being inserted included.
    int viewRowCount() const;
    int viewCurrentRow() const;
    Variant viewValue(int viewRow, int fieldIndex) const;
    // Moves to a row of that list, posting or dropping a pending change first.
    void moveToViewRow(int viewRow);

    // Cached updates: what changed since the rows were read or last committed.
    bool UpdatesPending() const;
    // Forgets the change log once the changes are in the database.
    void CommitUpdates();

    Variant valueAt(int fieldIndex) const;
    void setValueAt(int fieldIndex, const Variant& value);

protected:
    // Reads the rows of the dataset; called by Open.
    virtual ResultSet fetch() = 0;
    virtual void closed() {}

    struct Row {
        std::vector<Variant> values;
        std::vector<Variant> oldValues;
        enum class Status { Unmodified, Modified, Inserted } status = Status::Unmodified;
    };
    std::vector<Row> rows_;
    std::vector<Row> deleted_;
    std::vector<std::unique_ptr<Field>> fields_;

private:
    void setState(DatasetState state);
    void scrolled();
    void fire(const Event& event);
    void checkActive() const;
    // Posts pending changes (or drops an untouched new row) before the cursor moves.
    void checkBrowseMode();
    void beginInsert(bool append);
    // One row on or back; past the end sets Eof (Bof going back) instead.
    void moveBy(int step);
    void adoptColumns(const std::vector<ColumnInfo>& columns);
    void notify(DatasetChange change, int where = -1);
    void backToBrowse(DatasetChange change, int row);

    DatasetState state_ = DatasetState::Inactive;
    int current_ = -1;
    bool eof_ = true;
    bool bof_ = true;
    Row editBuffer_;
    int insertAt_ = -1;
    bool modified_ = false;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListener_ = 0;
};

}  // namespace platform::db
