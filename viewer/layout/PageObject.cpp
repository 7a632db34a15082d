/*
 * Keeps a page's records as a chain in which each record owns the next, and its table columns in
 * an indexed vector. A cached tail pointer spares appending a walk from the head, so it must be
 * reset when the chain is freed. Text is cut to the buffer limit when stored.
 */
#include "viewer/layout/PageObject.h"

#include "platform/sjis/Sjis.h"

PageObject::~PageObject()
{
    // Unlinks one record at a time, so that a long page does not recurse.
    std::unique_ptr<PageObject> rest = std::move(next);
    while (rest)
        rest = std::move(rest->next);
}

void PageObject::SetText(const std::string &value)
{
    const size_t limit = kWorkLineBuffer - 1;
    if (value.size() <= limit) {
        text = value;
        return;
    }
    size_t i = 0;
    // Steps by whole characters: 4096 double-byte ones stop at 8190 bytes, since 8192 would exceed
    // 8191.
    while (i < value.size()) {
        size_t n = platform::sjis::charLength(value, i);
        if (i + n > limit)
            break;
        i += n;
    }
    text = value.substr(0, i);
}

void FreePageObjects(std::unique_ptr<PageObject> &chain)
{
    while (chain)
        chain = std::move(chain->next);
}

PageObjectList::PageObjectList() : m_tail(&m_head)
{
}

PageObjectList::~PageObjectList() = default;

PageObject &PageObjectList::Append(std::unique_ptr<PageObject> object)
{
    // Catches up if records were linked behind the tail without Append.
    while (m_tail->next)
        m_tail = m_tail->next.get();
    m_tail->next = std::move(object);
    m_tail = m_tail->next.get();
    return *m_tail;
}

void PageObjectList::FreePageObjects()
{
    ::FreePageObjects(m_head.next);
    // The old tail may just have been deleted; appending through it would touch freed memory.
    m_tail = &m_head;
}

size_t PageObjectList::Count() const
{
    size_t n = 0;
    for (const PageObject *p = m_head.next.get(); p; p = p->next.get())
        ++n;
    return n;
}

int PageTableArrays::Add(const ColumnLine &line)
{
    if (Count() >= kMaxTablesPerPage || line.columns < 0 || line.columns > kMaxTableColumns)
        return -1;
    PageTableInfo info;
    info.columns = line.columns;
    info.ruleMode = line.ruleMode;
    info.widths = line.widths;
    // Three widths for five columns gain two zeros; surplus widths are dropped.
    info.widths.resize(static_cast<size_t>(line.columns), 0);
    m_tables.push_back(std::move(info));
    return Count() - 1;
}

const PageTableInfo *PageTableArrays::At(int index) const
{
    return index >= 0 && index < Count() ? &m_tables[static_cast<size_t>(index)] : nullptr;
}
