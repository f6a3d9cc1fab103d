/*
 * Holds the rows of a query in memory, with a cursor over them and one edit buffer for the row
 * being changed or inserted. Open fills the rows through fetch; edits go to the buffer and reach
 * the rows only in Post, which marks them for cached updates, while Delete keeps removed rows in a
 * list of their own. Cursor moves first settle a pending edit through checkBrowseMode. Changes are
 * told twice: listeners get a DatasetChange, and the owner's events are fired.
 */
#include "platform/db/dataset.h"

#include <algorithm>

#include "platform/core/exceptions.h"

namespace platform::db {

namespace {

// Locate's comparison: an empty value matches only another empty one, numbers and dates compare as
// numbers, and any other pair compares as text.
bool sameValue(const Variant& a, const Variant& b) {
    if (a.isEmpty() || b.isEmpty()) return a.isEmpty() && b.isEmpty();
    const auto numberLike = [](const Variant& v) {
        return v.isNumeric() || v.kind() == Variant::Kind::DateTime;
    };
    if (numberLike(a) && numberLike(b)) return a.toNumber() == b.toNumber();
    return a.toText() == b.toText();
}

// Compares with Variant's own equality, not with sameValue; Post uses it to tell whether an edit
// changed anything.
bool sameValues(const std::vector<Variant>& a, const std::vector<Variant>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!(a[i] == b[i])) return false;
    }
    return true;
}

}  // namespace

Dataset::Dataset() = default;

Dataset::~Dataset() = default;

void Dataset::Open() {
    // An open dataset is not read again; fresh rows need a Close first.
    if (Active()) return;
    fire(BeforeOpen);
    // If fetch throws, nothing has been touched yet and the dataset stays closed.
    ResultSet result = fetch();
    adoptColumns(result.columns);
    rows_.clear();
    deleted_.clear();
    rows_.reserve(result.rows.size());
    for (auto& values : result.rows) rows_.push_back(Row{std::move(values), {}, Row::Status::Unmodified});
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    modified_ = false;
    // Rows and cursor are in place before this, because OnStateChange handlers may already read
    // them.
    setState(DatasetState::Browse);
    notify(DatasetChange::Reset);
    fire(AfterOpen);
    if (!rows_.empty()) scrolled();
}

// Drops an edit in progress without posting it, and the log of changes with the rows. The fields
// stay, so that adoptColumns can reuse them at the next Open.
void Dataset::Close() {
    if (!Active()) return;
    fire(BeforeClose);
    rows_.clear();
    deleted_.clear();
    editBuffer_ = {};
    current_ = -1;
    insertAt_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    setState(DatasetState::Inactive);
    notify(DatasetChange::Reset);
    closed();
    fire(AfterClose);
}

// Field objects outlive a reopen of the same columns, so references to them stay good.
void Dataset::adoptColumns(const std::vector<ColumnInfo>& columns) {
    bool same = fields_.size() == columns.size();
    for (size_t i = 0; same && i < columns.size(); ++i) {
        const Field& f = *fields_[i];
        same = f.FieldName() == columns[i].name && f.DataType() == columns[i].type &&
               f.Size() == columns[i].size;
    }
    if (same) return;
    // One difference in count, order, name, type or size rebuilds the whole list, and references
    // to the old fields dangle from here on.
    fields_.clear();
    for (size_t i = 0; i < columns.size(); ++i) {
        fields_.push_back(std::make_unique<Field>(*this, static_cast<int>(i), columns[i]));
    }
}

Field& Dataset::Fields(int index) {
    if (index < 0 || index >= FieldCount()) {
        throw Exception(QStringLiteral("List index out of bounds (%1)").arg(index));
    }
    return *fields_[static_cast<size_t>(index)];
}

Field& Dataset::FieldByName(const QString& name) {
    if (Field* f = FindField(name)) return *f;
    throw Exception(QStringLiteral("Field '%1' not found").arg(name));
}

// Names differing only in letter case count as the same; with duplicates the first column wins.
Field* Dataset::FindField(const QString& name) {
    for (auto& f : fields_) {
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0) return f.get();
    }
    return nullptr;
}

QStringList Dataset::FieldNames() const {
    QStringList names;
    for (const auto& f : fields_) names << f->FieldName();
    return names;
}

void Dataset::First() {
    checkActive();
    checkBrowseMode();
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    scrolled();
}

void Dataset::Next() { moveBy(1); }

void Dataset::Prior() { moveBy(-1); }

void Dataset::moveBy(int step) {
    checkActive();
    // Must come before the flags are tested: posting an edit clears both of them.
    checkBrowseMode();
    bool& atEnd = step > 0 ? eof_ : bof_;
    if (atEnd) return;
    (step > 0 ? bof_ : eof_) = false;
    const int target = current_ + step;
    if (target >= 0 && target < RecordCount()) {
        current_ = target;
    } else {
        // The cursor stays on its row when it runs off an end. With 3 rows and current_ at 2, Next
        // only sets eof_; a Prior after that clears it and goes to index 1.
        atEnd = true;
    }
    scrolled();
}

void Dataset::Last() {
    checkActive();
    checkBrowseMode();
    // Gives -1, the mark for no current row, when there are no rows.
    current_ = RecordCount() - 1;
    bof_ = rows_.empty();
    eof_ = true;
    scrolled();
}

int Dataset::RecordCount() const { return static_cast<int>(rows_.size()); }

void Dataset::setRecNo(int recNo) {
    checkActive();
    checkBrowseMode();
    // A number out of range leaves the cursor alone, though a pending edit has been settled by
    // now.
    if (recNo < 1 || recNo > RecordCount()) return;
    current_ = recNo - 1;
    bof_ = eof_ = false;
    scrolled();
}

bool Dataset::Locate(const QString& fieldName, const Variant& value) {
    checkActive();
    checkBrowseMode();
    const int column = FieldByName(fieldName).Index();
    // The search starts at the first row, not at the cursor. Without a match the cursor and both
    // end flags stay as they are.
    for (int i = 0; i < RecordCount(); ++i) {
        if (sameValue(rows_[static_cast<size_t>(i)].values[static_cast<size_t>(column)], value)) {
            current_ = i;
            bof_ = eof_ = false;
            scrolled();
            return true;
        }
    }
    return false;
}

void Dataset::Edit() {
    checkActive();
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return;
    if (rows_.empty()) {
        Insert();
        return;
    }
    // The buffer is a copy, status and old values included, so Cancel only has to throw it away.
    editBuffer_ = rows_[static_cast<size_t>(current_)];
    modified_ = false;
    setState(DatasetState::Edit);
    fire(AfterEdit);
}

void Dataset::Insert() { beginInsert(false); }

void Dataset::Append() { beginInsert(true); }

void Dataset::beginInsert(bool append) {
    checkActive();
    checkBrowseMode();
    // Insert takes the place of the current row, Append the one after the last: with 5 rows and
    // current_ at 2, that is 2 or 5. current_ itself is kept, so Cancel falls back to the same
    // row.
    insertAt_ = append || current_ < 0 ? RecordCount() : current_;
    editBuffer_ = Row{std::vector<Variant>(fields_.size(), Variant::null()), {}, Row::Status::Inserted};
    // The new row is in the list before anyone hears of the state.
    state_ = DatasetState::Insert;
    notify(DatasetChange::RowInserted, insertAt_);
    fire(OnStateChange);
    notify(DatasetChange::State);
    fire(OnNewRecord);
    // Defaults set on a new row are no change of the user's.
    modified_ = false;
    // Values set by this handler do count as changes, unlike those set in OnNewRecord, so moving
    // away then posts the row instead of dropping it.
    fire(AfterInsert);
    scrolled();
}

void Dataset::Post() {
    checkActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
    // Runs while the buffer is still open: a handler can adjust values, and an exception from it
    // leaves the edit pending.
    fire(BeforePost);
    if (state_ == DatasetState::Edit) {
        Row& row = rows_[static_cast<size_t>(current_)];
        // Old values are those read from the database, kept through later edits.
        if (row.status == Row::Status::Unmodified && !sameValues(row.values, editBuffer_.values)) {
            // Only the first real change gets here. A row already Modified or Inserted brought its
            // status and old values along in the buffer, so an inserted row edited again stays
            // Inserted.
            editBuffer_.oldValues = row.values;
            editBuffer_.status = Row::Status::Modified;
        }
        row = std::move(editBuffer_);
    } else {
        rows_.insert(rows_.begin() + insertAt_, std::move(editBuffer_));
        current_ = insertAt_;
    }
    editBuffer_ = {};
    insertAt_ = -1;
    modified_ = false;
    bof_ = eof_ = false;
    backToBrowse(DatasetChange::RowChanged, current_);
    fire(AfterPost);
}

void Dataset::Cancel() {
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
    const bool inserting = state_ == DatasetState::Insert;
    // Taken before insertAt_ is reset, since listeners need the place the new row had.
    const int row = inserting ? insertAt_ : current_;
    editBuffer_ = {};
    insertAt_ = -1;
    modified_ = false;
    backToBrowse(inserting ? DatasetChange::RowRemoved : DatasetChange::RowChanged, row);
}

// Controls hear of the row once the dataset browses again, then of the state.
void Dataset::backToBrowse(DatasetChange change, int row) {
    state_ = DatasetState::Browse;
    notify(change, row);
    fire(OnStateChange);
    notify(DatasetChange::State);
}

void Dataset::Delete() {
    checkActive();
    if (state_ == DatasetState::Insert) {
        // The new row exists only in the buffer, so dropping it is enough; BeforeDelete and
        // AfterDelete do not fire.
        Cancel();
        return;
    }
    if (rows_.empty()) throw Exception(QStringLiteral("Cannot perform this operation on an empty dataset"));
    fire(BeforeDelete);
    // Leaves an open edit, so the row is logged with its stored values and not the half-edited
    // ones; in Browse it does nothing.
    Cancel();
    const auto at = rows_.begin() + current_;
    // Rows that never reached the database leave nothing to delete there.
    if (at->status != Row::Status::Inserted) deleted_.push_back(std::move(*at));
    rows_.erase(at);
    notify(DatasetChange::RowRemoved, current_);
    // The row that moved up becomes current. Deleting index 2 of 3 rows leaves 1, and deleting the
    // only row leaves -1.
    current_ = std::min(current_, RecordCount() - 1);
    bof_ = eof_ = rows_.empty();
    fire(AfterDelete);
    scrolled();
}

// During an edit or insert the buffer is read, so unposted values show at once; with no current
// row the value is null.
Variant Dataset::valueAt(int fieldIndex) const {
    checkActive();
    const auto i = static_cast<size_t>(fieldIndex);
    if (state_ == DatasetState::Edit || state_ == DatasetState::Insert) return editBuffer_.values.at(i);
    if (current_ < 0) return Variant::null();
    return rows_[static_cast<size_t>(current_)].values.at(i);
}

void Dataset::setValueAt(int fieldIndex, const Variant& value) {
    checkActive();
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) {
        throw Exception(QStringLiteral("Dataset not in edit or insert mode"));
    }
    editBuffer_.values.at(static_cast<size_t>(fieldIndex)) = value;
    // Set even when the value is the same as before; Post does the real comparison.
    modified_ = true;
    notify(DatasetChange::FieldValue, fieldIndex);
}

void Dataset::setState(DatasetState state) {
    if (state_ == state) return;
    state_ = state;
    fire(OnStateChange);
    notify(DatasetChange::State);
}

void Dataset::scrolled() {
    notify(DatasetChange::Scrolled);
    fire(AfterScroll);
}

void Dataset::fire(const Event& event) {
    if (event) event(*this);
}

void Dataset::checkActive() const {
    if (!Active()) throw Exception(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

int Dataset::addListener(Listener listener) {
    listeners_.emplace_back(++nextListener_, std::move(listener));
    return nextListener_;
}

void Dataset::removeListener(int id) {
    // An id that is not in the list is ignored.
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// A copy: a listener may add or remove listeners while it runs.
void Dataset::notify(DatasetChange change, int where) {
    // A listener removed during the round is therefore still called in it, and one added waits for
    // the next change.
    const auto listeners = listeners_;
    for (const auto& entry : listeners) entry.second(change, where);
}

int Dataset::viewRowCount() const {
    return RecordCount() + (state_ == DatasetState::Insert ? 1 : 0);
}

int Dataset::viewCurrentRow() const { return state_ == DatasetState::Insert ? insertAt_ : current_; }

Variant Dataset::viewValue(int viewRow, int fieldIndex) const {
    const auto field = static_cast<size_t>(fieldIndex);
    if (viewRow == viewCurrentRow() && state_ != DatasetState::Browse) return editBuffer_.values.at(field);
    // Rows below the one being inserted are shown one place lower than they are stored. With
    // insertAt_ at 2, view row 2 is the buffer and view row 3 is stored row 2.
    const int row = state_ == DatasetState::Insert && viewRow > insertAt_ ? viewRow - 1 : viewRow;
    return rows_.at(static_cast<size_t>(row)).values.at(field);
}

void Dataset::moveToViewRow(int viewRow) {
    checkActive();
    // Choosing the row already current keeps its edit open.
    if (viewRow == viewCurrentRow()) return;
    int row = viewRow;
    if (state_ == DatasetState::Insert) {
        // Posted, the new row stays at its place; dropped, the rows below move up.
        const bool keeps = modified_;
        const int at = insertAt_;
        checkBrowseMode();
        // With the new row at 2 and view row 4 wanted, the target is index 4 if the new row was
        // posted and 3 if it was dropped.
        if (!keeps && viewRow > at) --row;
    }
    setRecNo(row + 1);
}

// Counts posted changes only; values still in the edit buffer are not seen.
bool Dataset::UpdatesPending() const {
    return !deleted_.empty() || std::any_of(rows_.begin(), rows_.end(), [](const Row& r) {
               return r.status != Row::Status::Unmodified;
           });
}

// The present values become the new baseline, so the next changed Post on a row records them as
// its old values.
void Dataset::CommitUpdates() {
    for (Row& row : rows_) {
        row.status = Row::Status::Unmodified;
        row.oldValues.clear();
    }
    deleted_.clear();
}

void Dataset::checkBrowseMode() {
    if (state_ != DatasetState::Edit && state_ != DatasetState::Insert) return;
    // An edit in which no value was set is cancelled, so BeforePost and AfterPost stay silent. An
    // exception while posting reaches the caller before its own cursor move.
    if (modified_) {
        Post();
    } else {
        Cancel();
    }
}

}  // namespace platform::db
