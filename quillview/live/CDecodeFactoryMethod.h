// Makes and destroys the decode engines of talk streams.
#pragma once

class CDecodeEngineBase;

class CDecodeFactoryMethod
{
public:
    virtual ~CDecodeFactoryMethod() = 0;
    // A new engine for the stream task's device, or null when it has none.
    virtual CDecodeEngineBase* CreateDecodeEngine(unsigned int streamId,
                                                  unsigned int deviceNodeType) = 0;
    virtual CDecodeEngineBase* CreateDecodeEngine(const void* data, int len) = 0;
    // Deletes a non-null engine and clears the pointer.
    virtual void DestroyDecodeEngine(CDecodeEngineBase*& engine) = 0;
};

inline CDecodeFactoryMethod::~CDecodeFactoryMethod() {}
