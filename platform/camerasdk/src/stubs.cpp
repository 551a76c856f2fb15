#include "VeskCameraControl.h"
#include "VeskCameraSim.h"

extern "C" VESKCC_API unsigned int VESK_CC_GetSDKVersion(void) { return 0; }
extern "C" VESKCC_API int VESK_CC_IsDriverWorking(void* handle) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_EnumDevices(unsigned int nTLayerType, VESK_CC_DEVICE_INFO_LIST* pstDevList) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_GIGE_SetDiscoveryMode(unsigned int nMode) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_EnumInterfacesByGenTL(VESK_CC_GENTL_IF_INFO_LIST* pstIFList, const char* pGenTLPath) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_EnumDevicesByGenTL(VESK_CC_GENTL_IF_INFO* pstIFInfo, VESK_CC_GENTL_DEV_INFO_LIST* pstDevList) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_UnloadGenTLLibrary(const char* pGenTLPath) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API bool VESK_CC_IsDeviceAccessible(VESK_CC_DEVICE_INFO* pstDevInfo, int nAccessMode) { return false; }
extern "C" VESKCC_API int VESK_GIGE_GetMulticastStatus(VESK_CC_DEVICE_INFO* pstDevInfo, bool* pbStatus) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_CreateHandle(void** handle, const VESK_CC_DEVICE_INFO* pstDevInfo) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_CreateHandleByGenTL(void** handle, const VESK_CC_GENTL_DEV_INFO* pstDevInfo) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_DestroyHandle(void* handle) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_GetDeviceInfo(void* handle, VESK_CC_DEVICE_INFO* pstDevInfo) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_OpenDevice(void* handle, unsigned int nAccessMode, unsigned short nSwitchoverKey) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_CloseDevice(void* handle) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_OpenDeviceForUpgrade(void* handle, unsigned int nAccessMode, unsigned short nKey) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_GIGE_ForceIpEx(void* handle, unsigned int nIP, unsigned int nSubNetMask, unsigned int nDefaultGateWay) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_GIGE_SetIpConfig(void* handle, unsigned int nType) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_SetIntValueEx(void* handle, const char* strKey, int64_t nValue) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_GetIntValueEx(void* handle, const char* strKey, VESKCC_INTVALUE_EX* pstIntValue) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_SetFloatValue(void* handle, const char* strKey, float fValue) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_GetFloatValue(void* handle, const char* strKey, VESKCC_FLOATVALUE* pstFloatValue) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_SetEnumValue(void* handle, const char* strKey, unsigned int nValue) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_GetEnumValue(void* handle, const char* strKey, VESKCC_ENUMVALUE* pstEnumValue) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_SetBoolValue(void* handle, const char* strKey, bool bValue) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_GetBoolValue(void* handle, const char* strKey, bool* pbValue) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_SetStringValue(void* handle, const char* strKey, const char* strValue) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_GetStringValue(void* handle, const char* strKey, VESKCC_STRINGVALUE* pstStringValue) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_SetCommandValue(void* handle, const char* strKey) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_InvalidateNodes(void* handle) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_XML_GetGenICamXML(void* handle, unsigned char* pData, unsigned int nDataSize, unsigned int* pnDataLen) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_XML_GetNodeAccessMode(void* handle, const char* pstrName, VESK_XML_AccessMode* pAccessMode) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_ReadMemory(void* handle, void* pBuffer, int64_t nAddress, int64_t nLength) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_WriteMemory(void* handle, const void* pBuffer, int64_t nAddress, int64_t nLength) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_FeatureLoad(void* handle, const char* strFileName) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_FeatureSave(void* handle, const char* strFileName) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_FileAccessRead(void* handle, VESK_CC_FILE_ACCESS* pstFileAccess) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_FileAccessWrite(void* handle, VESK_CC_FILE_ACCESS* pstFileAccess) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_GetFileAccessProgress(void* handle, VESK_CC_FILE_ACCESS_PROGRESS* pstProgress) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_GIGE_SetTransmissionType(void* handle, VESK_TRANSMISSION_TYPE* pstTransmissionType) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_USB_SetTransferSize(void* handle, unsigned int nTransferSize) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_USB_GetTransferSize(void* handle, unsigned int* pnTransferSize) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_USB_SetTransferWays(void* handle, unsigned int nTransferWays) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_USB_GetTransferWays(void* handle, unsigned int* pnTransferWays) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_GIGE_SetGvcpTimeout(void* handle, unsigned int nMillisec) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_GIGE_GetGvcpTimeout(void* handle, unsigned int* pnMillisec) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_GIGE_SetRetryGvcpTimes(void* handle, unsigned int nRetryGvcpTimes) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_GIGE_GetRetryGvcpTimes(void* handle, unsigned int* pnRetryGvcpTimes) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_GIGE_SetGvspTimeout(void* handle, unsigned int nMillisec) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_GIGE_GetGvspTimeout(void* handle, unsigned int* pnMillisec) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_GIGE_SetResend(void* handle, unsigned int bEnable, unsigned int nMaxResendPercent, unsigned int nResendTimeout) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CAML_SetDeviceBauderate(void* handle, unsigned int nBaudrate) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CAML_GetDeviceBauderate(void* handle, unsigned int* pnCurrentBaudrate) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CAML_GetSupportBauderates(void* handle, unsigned int* pnBaudrateAbility) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_GetAllMatchInfo(void* handle, VESK_ALL_MATCH_INFO* pstInfo) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_GetOptimalPacketSize(void* handle) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_GIGE_IssueActionCommand(VESK_ACTION_CMD_INFO* pstActionCmdInfo, VESK_ACTION_CMD_RESULT_LIST* pstActionCmdResults) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_RegisterExceptionCallBack(void* handle, VESK_CC_EXCEPTION_CALLBACK cbException, void* pUser) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_RegisterAllEventCallBack(void* handle, VESK_CC_EVENT_CALLBACK cbEvent, void* pUser) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_HB_Decode(void* handle, VESK_CC_HB_DECODE_PARAM* pstDecodeParam) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_ReadDebugInfo(void* handle, int nKind, char* pBuffer, unsigned int nBufferSize) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_SetISPEnable(void* handle, unsigned int nEnable) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_GetBoardDeviceType(void* handle, VESK_CC_BOARD_TYPE* pstBoardType) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_LocalUpgrade(void* handle, const void* pFilePathName) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_GetUpgradeProcess(void* handle, unsigned int* pnProcess) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_StartGrabbing(void* handle) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_StopGrabbing(void* handle) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_SetThrowAbnormalImage(void* handle, bool bThrow) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_SetImageNodeNum(void* handle, unsigned int nNum) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_GetImageBuffer(void* handle, void* pFrameOut, int nMsec) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_FreeImageBuffer(void* handle, void* pFrameOut) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_EnumDevicesByGenTLEx(void* hInterface, VESK_CC_GENTL_DEV_INFO_LIST* pstDevList) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_OpenInterfaceByGenTL(void** hInterface, const VESK_CC_GENTL_IF_INFO* pstIFInfo, const char* pConfig) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_CloseInterfaceByGenTL(void* hInterface) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_GetInterfaceExtralInfo(const VESK_CC_GENTL_IF_INFO* pstIFInfo, int nCmd, void* pBuffer, unsigned int* pnLength) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VESK_CC_SetSecForISP(void* handle, bool bFlag, unsigned char* pData, unsigned int nLength, unsigned char* pOut, unsigned int nOutLength) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VeskSim_LoadConfig(const char* configPath) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API const char* VeskSim_ConfigPath(void) { return ""; }
extern "C" VESKCC_API int VeskSim_InjectFault(const char* function, int status, int mode, unsigned int n) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API void VeskSim_ClearFaults(void) {  }
extern "C" VESKCC_API int VeskSim_SetLatency(const char* function, unsigned int milliseconds) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VeskSim_TimeoutImages(const char* serial, unsigned int count) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API uint64_t VeskSim_CallCount(const char* function) { return 0; }
extern "C" VESKCC_API void VeskSim_ResetCallCounts(void) {  }
extern "C" VESKCC_API int VeskSim_Unplug(const char* serial) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VeskSim_Replug(const char* serial) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VeskSim_FireEvent(const char* serial, const char* eventName, unsigned short eventId, int force) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API void VeskSim_FlushEvents(void) {  }
extern "C" VESKCC_API int VeskSim_SetCxpScript(const char* serial, const char* script) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API int VeskSim_GetCxpInfo(const char* serial, VESKSIM_CXP_INFO* info) { return VESK_ST_UNSUPPORTED; }
extern "C" VESKCC_API uint32_t VeskSim_ActionCount(const char* serial) { return 0; }
extern "C" VESKCC_API void VeskSim_SetUpgradeDuration(unsigned int milliseconds) {  }
extern "C" VESKCC_API void VeskSim_SetFileAccessPace(unsigned int bytesPerStep, unsigned int millisecondsPerStep) {  }
extern "C" VESKCC_API int VeskSim_DeviceStorePath(const char* serial, char* buf, unsigned int size) { return VESK_ST_UNSUPPORTED; }
