cmake_minimum_required(VERSION 3.25)
# vx40-config binds only its 21 exports of the library, VX40_LastOpenFailure
# for the reason of a refused card, VX40_GetVersion for --version, for its
# recorder the counter's two reads and the error texts that the shared
# reading code names a failure with, and the simulator's installer: the VX40_
# symbols it leaves undefined must be among them.
set(allowed
  VX40_OpenDevices VX40_CloseDevice VX40_CloseAll VX40_GetInfosModule
  VX40_ML11_16Entrees VX40_ML11_8Entrees VX40_ML12_16Sorties VX40_ML12_8Sorties
  VX40_ML13_Sorties VX40_ML13_Entrees VX40_ML14_Sorties VX40_ML14_Entrees
  VX40_ML15_8Sorties VX40_ML15_16Sorties
  VX40_MR21_Entrees VX40_MR22_Entrees VX40_MR23_Entrees VX40_MR24_Sorties
  VX40_MR25_Sorties VX40_MR26_Sorties VX40_MR27_Entrees
  VX40_LastOpenFailure VX40_GetVersion
  VX40_MQ31_ReadValue VX40_MQ31_ReadIRQ VX40_errors VX40_ErrorName VX40_ErrorMessage
  VX40_Sim_Install VX40_Sim_CheckRack VX40_Sim_ModelName)
execute_process(COMMAND ${NM} -D --undefined-only ${PROGRAM} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${PROGRAM}")
endif()
string(REGEX MATCHALL "VX40_[A-Za-z0-9_]+" used "${symbols}")
foreach(symbol IN LISTS used)
  if(NOT symbol IN_LIST allowed)
    message(FATAL_ERROR "vx40-config binds ${symbol}, which is not one of its exports")
  endif()
endforeach()
if(NOT "VX40_OpenDevices" IN_LIST used)
  message(FATAL_ERROR "no VX40 export found in ${PROGRAM}: ${symbols}")
endif()
