#pragma once

#include <cstddef>

#include "foundation/net/net_exceptions.h"

namespace kavrin::net {

// The most a read may put into a message. A read stops with a NetReadBoundException at the
// first item past one, before it stores it, so that what it holds follows what the bounds
// allow, not the bytes read. Each is unbounded unless set.
struct NetReadBounds {
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t fields = kNone;       // the columns of the field table
    std::size_t listRows = kNone;     // the rows of the tables after the field table, together
    std::size_t listColumns = kNone;  // the columns of each table after the field table
    std::size_t tables = kNone;
    std::size_t cells = kNone;  // rows times columns of every table, together, empty cells included
    // The markup of an XML document (NetReadBound::Markup): once every bound above is set, no more
    // than a message at all of them holds in any case.
    std::size_t markup = kNone;
};

// What the bounds leave to a read as it goes. Each call raises a NetReadBoundException naming the
// bound for an item that would pass it, before the reader stores anything of the item.
class NetReadAllowance {
public:
    explicit NetReadAllowance(const NetReadBounds& bounds)
        : bounds_(bounds), rowsLeft_(bounds.listRows), cellsLeft_(bounds.cells) {}

    // A table after `tables` others.
    void AddTable(std::size_t tables) const {
        if (tables >= bounds_.tables) throw NetReadBoundException(NetReadBound::Tables, bounds_.tables);
    }
    // A new field beside `fields` others.
    void AddField(std::size_t fields) const {
        if (fields >= bounds_.fields) throw NetReadBoundException(NetReadBound::Fields, bounds_.fields);
    }
    // A column of a list table beside `columns` others.
    void AddListColumn(std::size_t columns) const {
        if (columns >= bounds_.listColumns)
            throw NetReadBoundException(NetReadBound::ListColumns, bounds_.listColumns);
    }
    void AddListRow() {
        if (rowsLeft_ == 0) throw NetReadBoundException(NetReadBound::ListRows, bounds_.listRows);
        --rowsLeft_;
    }
    // A row of a table of `cells` columns, or a column of a table of `cells` rows.
    void AddCells(std::size_t cells) {
        if (cells > cellsLeft_) throw NetReadBoundException(NetReadBound::Cells, bounds_.cells);
        cellsLeft_ -= cells;
    }

private:
    NetReadBounds bounds_;
    std::size_t rowsLeft_;
    std::size_t cellsLeft_;
};

}  // namespace kavrin::net
