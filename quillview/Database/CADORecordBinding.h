// Column bindings: a binding object receives one result row of a "SELECT *" by column
// position. Its binding table lists, per column in column order, the type code (the numbering
// of ADO's data types), the text buffer size and where the value and its status word lie in
// the binding's row buffer (`m_Row`, a plain struct), and ends with an all-zero entry.
#pragma once

#include "BaseTypes.h"

#include <cstddef>

enum ADO_DATA_TYPE
{
    adSmallInt = 2,
    adInteger = 3,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adUnsignedSmallInt = 18,
    adUnsignedInt = 19,
    adBigInt = 20,
    adUnsignedBigInt = 21,
    adVarChar = 200,
    adVarWChar = 202,
};

// Status words of a column.
enum ADO_FIELD_STATUS
{
    adFldOK = 0,
    adFldNull = 3, // the text was empty or NULL
};

struct ADO_BINDING_ENTRY
{
    tuint_ptr ulOrdinal; // 1-based column position
    tuint16 wDataType;   // ADO_DATA_TYPE
    tuint8 bPrecision;
    tuint8 bScale;
    tuint_ptr ulSize;         // text buffer size, terminator included; 0 for numbers
    tuint_ptr ulBufferOffset; // value within the row buffer
    tuint_ptr ulStatusOffset; // tuint32 status word within the row buffer
    tuint_ptr ulLengthOffset;
    tuint_ptr ulADORecordBindingOffSet;
    tint32 fModify;
};

class CADORecordBinding
{
public:
    virtual const ADO_BINDING_ENTRY* GetADOBindingEntries() const = 0;

protected:
    ~CADORecordBinding() = default;
};

// Entry of a number column `field` (with its status word `field##Status`) of row struct Row.
#define ADO_FIXED_LENGTH_ENTRY(Ordinal, DataType, Row, field, Modify)                              \
    {                                                                                              \
        Ordinal, DataType, 0, 0, 0, offsetof(Row, field), offsetof(Row, field##Status), 0, 0,      \
            Modify                                                                                 \
    }
// Entry of a text column held in the char array `field`.
#define ADO_VARIABLE_LENGTH_ENTRY(Ordinal, DataType, Row, field, Modify)                           \
    {                                                                                              \
        Ordinal, DataType, 0, 0, sizeof(Row::field), offsetof(Row, field),                         \
            offsetof(Row, field##Status), 0, 0, Modify                                             \
    }
#define ADO_END_ENTRY()                                                                            \
    {                                                                                              \
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0                                                               \
    }
