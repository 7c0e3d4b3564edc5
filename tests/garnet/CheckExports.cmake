# Fails unless the library's defined dynamic symbols are exactly the GARNET_ functions plus the
# members, vtables and type information of CLocalNode, the node iterators and Interlocked.
# Run as: cmake -DNM=<nm> -DLIBRARY=<libgarnet.so> -P CheckExports.cmake
cmake_minimum_required(VERSION 3.16)
execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()

set(functions
  GARNET_AddNodeUpdateObserver GARNET_AddOtherUpdateObserver GARNET_ClearNodeInfo
  GARNET_DelNodeUpdateObserver GARNET_DelOtherUpdateObserver GARNET_GetADUNodeID
  GARNET_GetAllNodeInfo GARNET_GetChannelID GARNET_GetChannelPartitionGroup
  GARNET_GetChannelStorageServer GARNET_GetConfigPackByID GARNET_GetEMapNodeID
  GARNET_GetNodeCfgInfo GARNET_GetNodeInfo GARNET_GetRSUNodeID GARNET_GetTarnNodeID
  GARNET_Initial GARNET_IsNodeCfgID GARNET_Quit GARNET_SetServiceIPPort
  GARNET_UpdateNodeInfo GARNET_UpdateOtherInfo)
set(members
  "CLocalNode::GetNodeID() const" "CLocalNode::GetNodeType() const" "CLocalNode::Add() const"
  "CLocalNode::Release() const" "COneNodeIterator::GetNode()" "CIteratorBase::GetNext()"
  "CIteratorBase::HasNext()" "CMDUAreaTreeNLRIterator::IsValid(CLocalNode*, unsigned int)"
  "Interlocked::Increment()")

string(REPLACE "\n" ";" lines "${listing}")
set(found)
set(stray)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^[0-9a-f]+ [A-Za-z] (.+)$")
    continue()
  endif()
  set(symbol "${CMAKE_MATCH_1}")
  if(symbol MATCHES "^GARNET_")
    list(APPEND found "${symbol}")
  elseif(NOT symbol MATCHES "^((vtable|typeinfo|typeinfo name) for )?(CLocalNode|C[A-Za-z]*Iterator(Base|List)?|Interlocked)($|::)")
    list(APPEND stray "${symbol}")
  endif()
  list(APPEND all "${symbol}")
endforeach()

list(SORT found)
set(expected ${functions})
list(SORT expected)
if(NOT found STREQUAL expected)
  message(FATAL_ERROR "GARNET_ functions differ:\n  exported: ${found}\n  expected: ${expected}")
endif()
if(stray)
  message(FATAL_ERROR "undocumented exports: ${stray}")
endif()
foreach(member IN LISTS members)
  if(NOT member IN_LIST all)
    message(FATAL_ERROR "not exported: ${member}")
  endif()
endforeach()
