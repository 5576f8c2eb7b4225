#pragma once

#include "tallyport/platform/data/RecordStore.h"

#include <QString>
#include <functional>
#include <memory>

namespace tp {

class TDataSet;

// A dataset's Filter text, read once into a test of records: comparisons of
// a field with a literal (=, <>, <, >, <=, >=; text in single quotes with
// doubled quotes inside, numbers with a "." decimal point), "FIELD is null"
// and "FIELD is not null", joined by "and", "or", "not" and parentheses
// (keywords in any letter case). Text compares case-sensitively; NULL matches
// no comparison. An empty text accepts every record.
class TFilterExpression {
public:
    // Raises EDatabaseError for a text it cannot read or an unknown field.
    TFilterExpression(const QString &text, const TDataSet &dataSet);
    ~TFilterExpression();
    TFilterExpression(const TFilterExpression &) = delete;
    TFilterExpression &operator=(const TFilterExpression &) = delete;

    bool Accepts(const TRecordStore::TRecord &record) const;

    // One step of the expression tree (defined with the reader).
    struct Node;

private:
    std::unique_ptr<Node> FRoot;
};

} // namespace tp
