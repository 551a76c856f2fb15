<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>The camera handle is null or invalid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parameter error</source>
        <translation>参数错误</translation>
    </message>
    <message>
        <source>Malloc error</source>
        <translation>内存分配错误</translation>
    </message>
    <message>
        <source>Function call sequence is wrong</source>
        <translation>函数调用顺序错误</translation>
    </message>
    <message>
        <source>Unsupported feature</source>
        <translation>不支持的功能</translation>
    </message>
    <message>
        <source>No data</source>
        <translation>无数据</translation>
    </message>
    <message>
        <source>Failed to open file</source>
        <translation>打开文件失败</translation>
    </message>
    <message>
        <source>Buffer overflow</source>
        <translation>缓冲区溢出</translation>
    </message>
    <message>
        <source>The handle is null or invalid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buffer space is full</source>
        <translation>缓冲区已满</translation>
    </message>
    <message>
        <source>Function call sequence error</source>
        <translation>函数调用顺序错误</translation>
    </message>
    <message>
        <source>The precondition is wrong, or the operating environment has changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SDK version does not match</source>
        <translation>SDK 版本不匹配</translation>
    </message>
    <message>
        <source>Input buffer size not enough</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abnormal image, may be incomplete image due to packet loss</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load library error</source>
        <translation>加载库错误</translation>
    </message>
    <message>
        <source>Output buffer size not enough</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File error</source>
        <translation>文件错误</translation>
    </message>
    <message>
        <source>Encryption error</source>
        <translation>加密错误</translation>
    </message>
    <message>
        <source>Unknow error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Generic error</source>
        <translation>通用错误</translation>
    </message>
    <message>
        <source>Invalid parameter</source>
        <translation>无效参数</translation>
    </message>
    <message>
        <source>Value out of range</source>
        <translation>值超出范围</translation>
    </message>
    <message>
        <source>Property</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Runtime error</source>
        <translation>运行时错误</translation>
    </message>
    <message>
        <source>Logical error</source>
        <translation>逻辑错误</translation>
    </message>
    <message>
        <source>Node access conditions error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>超时</translation>
    </message>
    <message>
        <source>Conversion error</source>
        <translation>转换错误</translation>
    </message>
    <message>
        <source>GenICam unknow error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Command is not supported by the device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target address of the visit does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Target addr write error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No access</source>
        <translation>无访问权限</translation>
    </message>
    <message>
        <source>Device busy, or network is disconnected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network packet data error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network error</source>
        <translation>网络错误</translation>
    </message>
    <message>
        <source>IP conflict error</source>
        <translation>IP 冲突错误</translation>
    </message>
    <message>
        <source>Driver is not bound</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operate time out</source>
        <translation>操作超时</translation>
    </message>
    <message>
        <source>Usb read error</source>
        <translation>USB 读取错误</translation>
    </message>
    <message>
        <source>Usb write error</source>
        <translation>USB 写入错误</translation>
    </message>
    <message>
        <source>Equipment abnormal</source>
        <translation>设备异常</translation>
    </message>
    <message>
        <source>GenICam error</source>
        <translation>GenICam 错误</translation>
    </message>
    <message>
        <source>Insufficient bandwidth</source>
        <translation>带宽不足</translation>
    </message>
    <message>
        <source>Driver does not match or driver is not installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Usb error</source>
        <translation>USB 错误</translation>
    </message>
    <message>
        <source>Upgrade firmware does not match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrade firmware language does not match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Already being upgraded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error occurred inside the camera during the upgrade</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get camera model.</source>
        <translation>获取相机型号失败。</translation>
    </message>
    <message>
        <source>Failed to copy FPGA file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZIP file decompression failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DAV file decompression failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DAV file compression failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ZIP file compression failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Getting upgrade progress timed out.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to send progress query instruction.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to receive progress query instruction.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get query progress.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get maximum progress.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File validation failed.</source>
        <translation>文件校验失败。</translation>
    </message>
    <message>
        <source>FPGA program upgrade failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Watchdog upgrade failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Naked camera upgrade failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to keep profile.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>FPGA driver upgrade failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>SPI driver upgrade failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart failed.</source>
        <translation>重启失败。</translation>
    </message>
    <message>
        <source>Upgrade service upgrade failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to stop related services.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Inconsistent device type.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to read encrypted information.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device platform error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wrong camera model.</source>
        <translation>相机型号错误。</translation>
    </message>
    <message>
        <source>The camera is upgrading.</source>
        <translation>相机正在升级。</translation>
    </message>
    <message>
        <source>Upgrade package decompression failed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upgrade unknow error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password Error</source>
        <translation>密码错误</translation>
    </message>
    <message>
        <source>Password empty</source>
        <translation>密码为空</translation>
    </message>
    <message>
        <source>Set password error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Old password incorrect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Difference with confirm password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Same as old password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection already exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Login failed</source>
        <translation>登录失败</translation>
    </message>
    <message>
        <source>Logout failed</source>
        <translation>注销失败</translation>
    </message>
    <message>
        <source>Parameters error</source>
        <translation>参数错误</translation>
    </message>
    <message>
        <source>Verification error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>Continuous operation error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Run error</source>
        <translation>运行错误</translation>
    </message>
    <message>
        <source>File name check error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load project failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create project failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop project time out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop project failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Upload project failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download project failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copying project failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save project failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove project failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change project parameters failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit project failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename project failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project size over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project already exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Project count over</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change Project failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete project failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The total number of modules reaches the upper limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The number of modules reaches the upper limit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Module not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create module failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete module failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verification of module capability set failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Module parameter setting failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get module parameters</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Module copy failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to set module ROI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Model/Template failed to set ROI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to upload module ROI</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wait Module time out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pixel format of base image is not correct</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download baseline image failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting baseline image failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get subscribe source failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image source switch failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get all stored images</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Store image query failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete image failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all image failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get all camera logs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to query all camera logs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to delete all camera logs</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to query test image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name conflict error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baseline image does not exist</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect FTP Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Feature points is not enough</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check model failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to upload test image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to set NTP time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to restore factory set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to import the global configuration file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error creating socket.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Binding error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection error.</source>
        <translation>连接错误。</translation>
    </message>
    <message>
        <source>Error getting host name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error writing data.</source>
        <translation>写入数据错误。</translation>
    </message>
    <message>
        <source>Error reading data.</source>
        <translation>读取数据错误。</translation>
    </message>
    <message>
        <source>Select error.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeout.</source>
        <translation>超时。</translation>
    </message>
    <message>
        <source>Receive error.</source>
        <translation>接收错误。</translation>
    </message>
    <message>
        <source>Network unknown error.</source>
        <translation>网络未知错误。</translation>
    </message>
    <message>
        <source>Operation failed.</source>
        <translation>操作失败。</translation>
    </message>
    <message>
        <source>Failed to request memory.</source>
        <translation>申请内存失败。</translation>
    </message>
    <message>
        <source>Failed to start thread.</source>
        <translation>启动线程失败。</translation>
    </message>
    <message>
        <source>Null pointer returned.</source>
        <translation>返回空指针。</translation>
    </message>
    <message>
        <source>Failed to create the device handle.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to connect the camera.</source>
        <translation>连接相机失败。</translation>
    </message>
    <message>
        <source>Failed to get the XML file.</source>
        <translation>获取 XML 文件失败。</translation>
    </message>
    <message>
        <source>Failed to get the frame data.</source>
        <translation>获取帧数据失败。</translation>
    </message>
    <message>
        <source>Failed to start acquisition.</source>
        <translation>开始采集失败。</translation>
    </message>
    <message>
        <source>Failed to stop acquisition.</source>
        <translation>停止采集失败。</translation>
    </message>
    <message>
        <source>Failed to get TL proxy.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to generate node mapping.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to display the image in the specified region of the selected window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get the color.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to get the device information.</source>
        <translation>获取设备信息失败。</translation>
    </message>
    <message>
        <source>Failed to open XML file.</source>
        <translation>打开 XML 文件失败。</translation>
    </message>
    <message>
        <source>The acquisition is disabled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The pixel format is not supported.</source>
        <translation>不支持该像素格式。</translation>
    </message>
    <message>
        <source>Failed to save picture.</source>
        <translation>保存图片失败。</translation>
    </message>
    <message>
        <source>Failed to create the handle of the stream media library.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The device is unreachable. Modify its IP address with IP configurator.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please ensure that the device is connected to a proper USB 3.0 port.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No frame data.</source>
        <translation>无帧数据。</translation>
    </message>
    <message>
        <source>File operation failed, possible storage disk is full.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recording is not supported. The current frame rate is 0 fps.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to create the nodes of buffer.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to remove file.</source>
        <translation>删除文件失败。</translation>
    </message>
    <message>
        <source>The current PC system user has no permission to write to files in the directory. Get the permission or visit client as the root user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file path is too long.</source>
        <translation>文件路径过长。</translation>
    </message>
    <message>
        <source>The camera is busy; the feature was not written.</source>
        <translation>相机正忙，属性未写入。</translation>
    </message>
    <message>
        <source>Error Code : 0x</source>
        <translation>错误码 : 0x</translation>
    </message>
</context>
</TS>
