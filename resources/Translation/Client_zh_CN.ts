<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QFunction</name>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>VeskStartup</name>
    <message>
        <source>The settings could not be read.</source>
        <translation>无法读取设置。</translation>
    </message>
    <message>
        <source>The settings file was kept as &quot;%1&quot; and the defaults are used.</source>
        <translation>设置文件已另存为“%1”，现使用默认设置。</translation>
    </message>
</context>
<context>
    <name>QMessageLogMngWidget</name>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Critical</source>
        <translation>严重</translation>
    </message>
    <message>
        <source>Log Information</source>
        <translation>日志信息</translation>
    </message>
    <message>
        <source>Clear Logs</source>
        <translation>清除日志</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>级别</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>来源</translation>
    </message>
    <message>
        <source>Copy Selected Logs</source>
        <translation>复制选中日志</translation>
    </message>
    <message>
        <source>Copy All</source>
        <translation>复制全部</translation>
    </message>
    <message>
        <source>[Source]: </source>
        <translation>[来源]: </translation>
    </message>
    <message>
        <source>[Content]: </source>
        <translation>[内容]: </translation>
    </message>
    <message>
        <source>[Level]: </source>
        <translation>[级别]: </translation>
    </message>
</context>
<context>
    <name>QVeskCentralWindow</name>
    <message>
        <source>Ignore</source>
        <translation>忽略</translation>
    </message>
    <message>
        <source>Adjust</source>
        <translation>调整</translation>
    </message>
    <message>
        <source>Too many packet losses. Please adjust the bandwidth. </source>
        <translation>丢包过多，请调整带宽。</translation>
    </message>
    <message>
        <source>Never show this again</source>
        <translation>不再显示</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Device List</source>
        <translation>设备列表</translation>
    </message>
    <message>
        <source>Features</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is offline.</source>
        <translation>“%1”已离线。</translation>
    </message>
    <message>
        <source>The GEV driver is enabled.</source>
        <translation>GEV驱动已启用。</translation>
    </message>
    <message>
        <source>The GEV driver is not installed or enabled.</source>
        <translation>GEV驱动未安装或未启用。</translation>
    </message>
    <message>
        <source>The network speed is less than 1.0 Gbps. Please check the network connection.</source>
        <translation>网络速率低于1.0 Gbps，请检查网络连接。</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Enable the Jumbo Frame of the network adapter first via the Lanwright.</source>
        <translation>请先通过网卡设置启用网卡的巨帧。</translation>
    </message>
    <message>
        <source>The current camera does not support this function.</source>
        <translation>当前相机不支持该功能。</translation>
    </message>
    <message>
        <source>Save GenICam XML</source>
        <translation>保存GenICam XML</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>The file path is too long.</source>
        <translation>文件路径过长。</translation>
    </message>
    <message>
        <source>File saved.</source>
        <translation>文件已保存。</translation>
    </message>
    <message>
        <source>Failed to save the file.</source>
        <translation>文件保存失败。</translation>
    </message>
    <message>
        <source>Opening the project file...</source>
        <translation>正在打开工程文件...</translation>
    </message>
    <message>
        <source>Failed to import the features of the project file.</source>
        <translation>导入工程文件的属性失败。</translation>
    </message>
    <message>
        <source>Saving the project file...</source>
        <translation>正在保存工程文件...</translation>
    </message>
    <message>
        <source>FrameNumber</source>
        <translation>帧号</translation>
    </message>
    <message>
        <source>Save Image</source>
        <translation>保存图像</translation>
    </message>
    <message>
        <source>Picture saved.</source>
        <translation>图片已保存。</translation>
    </message>
    <message>
        <source>Failed to save the captured image.</source>
        <translation>保存抓拍图像失败。</translation>
    </message>
    <message>
        <source>Failed to save the captured image. (%1)</source>
        <translation>保存抓拍图像失败。(%1)</translation>
    </message>
    <message>
        <source>Recording failed.</source>
        <translation>录像失败。</translation>
    </message>
    <message>
        <source>The number of the buffers for capture and recording is too large or the system memory is insufficient. It is recommended to decrease the number of buffers.</source>
        <translation>采集和录像的缓存个数过大或系统内存不足，建议减少缓存个数。</translation>
    </message>
    <message>
        <source>Video files saved.</source>
        <translation>录像文件已保存。</translation>
    </message>
    <message>
        <source>Capture failed.</source>
        <translation>连续抓拍失败。</translation>
    </message>
    <message>
        <source>No picture saved.</source>
        <translation>未保存图片。</translation>
    </message>
    <message>
        <source>Save Capture Images</source>
        <translation>保存抓拍图像</translation>
    </message>
    <message>
        <source>Save Recorded Video</source>
        <translation>保存录像</translation>
    </message>
    <message>
        <source>Invalid resolution.</source>
        <translation>分辨率无效。</translation>
    </message>
    <message>
        <source>Recording failed. (%1)</source>
        <translation>录像失败。(%1)</translation>
    </message>
    <message>
        <source>RGB Export</source>
        <translation>RGB导出</translation>
    </message>
    <message>
        <source>CSV</source>
        <translation>CSV</translation>
    </message>
    <message>
        <source>RGB Exporting...</source>
        <translation>正在导出RGB...</translation>
    </message>
    <message>
        <source>RGB Export.</source>
        <translation>RGB已导出。</translation>
    </message>
    <message>
        <source>Failed to export RGB.</source>
        <translation>导出RGB失败。</translation>
    </message>
    <message>
        <source>Failed to export RGB. (%1)</source>
        <translation>导出RGB失败。(%1)</translation>
    </message>
</context>
<context>
    <name>VeskEventLogWidget</name>
    <message>
        <source>Event Monitor</source>
        <translation>事件监视</translation>
    </message>
    <message>
        <source>Select File</source>
        <translation>选择文件</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>The event log file %1 cannot be opened; auto save is off.</source>
        <translation>无法打开事件日志文件 %1，自动保存已关闭。</translation>
    </message>
    <message>
        <source>Clear the log?</source>
        <translation>是否清除日志？</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Messaging Channel Event</source>
        <translation>消息通道事件</translation>
    </message>
    <message>
        <source>Auto Save</source>
        <translation>自动保存</translation>
    </message>
    <message>
        <source>Save Path</source>
        <translation>保存路径</translation>
    </message>
    <message>
        <source>Clear Log</source>
        <translation>清除日志</translation>
    </message>
    <message>
        <source>Event Timestamp(sec)</source>
        <translation>事件时间戳(秒)</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>System Time</source>
        <translation>系统时间</translation>
    </message>
</context>
<context>
    <name>QEmbededdedImgInfoWidget</name>
    <message>
        <source>Embedded Information</source>
        <translation>嵌入信息</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>相机</translation>
    </message>
    <message>
        <source>Timestamp</source>
        <translation>时间戳</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>曝光</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>WhiteBalance</source>
        <translation>白平衡</translation>
    </message>
    <message>
        <source>FrameCounter</source>
        <translation>帧计数</translation>
    </message>
    <message>
        <source>ExtTriggerCount</source>
        <translation>外触发计数</translation>
    </message>
    <message>
        <source>LineInputOutput</source>
        <translation>线路输入输出</translation>
    </message>
    <message>
        <source>ROIPosition</source>
        <translation>ROI位置</translation>
    </message>
</context>
<context>
    <name>VeskBandwidthAdjustWidget</name>
    <message>
        <source>Bandwidth Adjuster</source>
        <translation>带宽调节</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>相机</translation>
    </message>
    <message>
        <source>Bandwidth Received</source>
        <translation>接收带宽</translation>
    </message>
    <message>
        <source>Bandwidth(Mbps)</source>
        <translation>带宽(Mbps)</translation>
    </message>
    <message>
        <source>Packets Lost</source>
        <translation>丢包数</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>To ensure the adjusted bandwidth remain effective after the camera being repowered, you should click the Save button on the Feature panel after adjusting bandwidth.</source>
        <translation>为确保调整后的带宽在相机重新上电后仍然有效，请在调整带宽后点击特征面板上的保存按钮。</translation>
    </message>
</context>
<context>
    <name>VeskCollectionWidget</name>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>相机</translation>
    </message>
    <message>
        <source>Acquisition Rate</source>
        <translation>采集帧率</translation>
    </message>
    <message>
        <source>Image Number</source>
        <translation>图像数</translation>
    </message>
    <message>
        <source>Bandwidth</source>
        <translation>带宽</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Packets Lost</source>
        <translation>丢包数</translation>
    </message>
    <message>
        <source>Packets Requested to Resend</source>
        <translation>请求重发包数</translation>
    </message>
    <message>
        <source>Packets Resent</source>
        <translation>重发包数</translation>
    </message>
    <message>
        <source>Display Rate</source>
        <translation>显示帧率</translation>
    </message>
</context>
<context>
    <name>VeskMultiRenderWidget</name>
    <message>
        <source>NO CAMERA</source>
        <translation>无相机</translation>
    </message>
    <message>
        <source>For CameraLink devices, acquisition and live view are not supported. And you cannot associate the CameraLink cameras with the display window. To acquire streams and view live view, you should have installed third-party image capture card.</source>
        <translation>CameraLink 设备不支持采集和实时预览，也不能将 CameraLink 相机关联到显示窗口。如需采集图像流和实时预览，请安装第三方图像采集卡。</translation>
    </message>
</context>
<context>
    <name>VeskCrossHelperWidget</name>
    <message>
        <source>Hide Cross Line</source>
        <translation>隐藏十字线</translation>
    </message>
    <message>
        <source>Central</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>UnLock Cross Line</source>
        <translation>解锁十字线</translation>
    </message>
    <message>
        <source>Lock Cross Line</source>
        <translation>锁定十字线</translation>
    </message>
    <message>
        <source>Drag Cross Line</source>
        <translation>拖动十字线</translation>
    </message>
    <message>
        <source>Window Coordinates</source>
        <translation>窗口坐标</translation>
    </message>
    <message>
        <source>Image Coordinates</source>
        <translation>图像坐标</translation>
    </message>
    <message>
        <source>Axis X</source>
        <translation>X 轴</translation>
    </message>
    <message>
        <source>Axis Y</source>
        <translation>Y 轴</translation>
    </message>
    <message>
        <source>Thickness</source>
        <translation>粗细</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Zoom Center</source>
        <translation>中心缩放</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>居中</translation>
    </message>
    <message>
        <source>Color of Cross Line</source>
        <translation>十字线颜色</translation>
    </message>
</context>
<context>
    <name>VeskGridWidgetEditor</name>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Grid Spacing</source>
        <translation>网格间距</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Range:%1 to %2</source>
        <translation>范围：%1 到 %2</translation>
    </message>
    <message>
        <source>Color of Grid</source>
        <translation>网格颜色</translation>
    </message>
</context>
<context>
    <name>QRenderWidget</name>
    <message>
        <source>Too many lost packets</source>
        <translation>丢包过多</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Errors: %1</source>
        <translation>错误: %1</translation>
    </message>
    <message>
        <source>Packets Lost: %1</source>
        <translation>丢包数: %1</translation>
    </message>
    <message>
        <source>Packets Requested to Resend: %1</source>
        <translation>请求重传包数: %1</translation>
    </message>
    <message>
        <source>Packets Resent: %1</source>
        <translation>重传包数: %1</translation>
    </message>
    <message>
        <source>Line Rate: </source>
        <translation>行频: </translation>
    </message>
    <message>
        <source>Acquisition Rate: </source>
        <translation>采集帧率: </translation>
    </message>
    <message>
        <source>BW: </source>
        <translation>带宽: </translation>
    </message>
    <message>
        <source>Display Rate: </source>
        <translation>显示帧率: </translation>
    </message>
    <message>
        <source>Temperature: </source>
        <translation>温度: </translation>
    </message>
    <message>
        <source>Zoom: --%</source>
        <translation>缩放: --%</translation>
    </message>
    <message>
        <source>Zoom: %1%</source>
        <translation>缩放: %1%</translation>
    </message>
    <message>
        <source>Location: %1, %2</source>
        <translation>位置: %1, %2</translation>
    </message>
    <message>
        <source>Location: --, --</source>
        <translation>位置: --, --</translation>
    </message>
    <message>
        <source>Resolution: --</source>
        <translation>分辨率: --</translation>
    </message>
</context>
<context>
    <name>VeskRenderWidget</name>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Fit to Window</source>
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>实际尺寸</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>向左旋转</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>向右旋转</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Exit Full Screen</source>
        <translation>退出全屏</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>完成</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>QAboutDlg</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
</context>
<context>
    <name>QVeskMainWindow</name>
    <message>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Exit the client?</source>
        <translation>是否退出客户端？</translation>
    </message>
    <message>
        <source>project file</source>
        <translation>工程文件</translation>
    </message>
    <message>
        <source>Searching for the camera in the same subnet with the computer...</source>
        <translation>正在搜索与计算机同网段的相机...</translation>
    </message>
    <message>
        <source>Select Project File</source>
        <translation>选择工程文件</translation>
    </message>
    <message>
        <source>The project file is already opened.</source>
        <translation>该工程文件已打开。</translation>
    </message>
    <message>
        <source>Can&apos;t find the following matching device</source>
        <translation>找不到以下匹配的设备</translation>
    </message>
    <message>
        <source>Invalid file or the file doesn&apos;t exist.</source>
        <translation>文件无效或文件不存在。</translation>
    </message>
    <message>
        <source>Failed to find the device that matches the project file.Possible version mismatch.</source>
        <translation>未找到与工程文件匹配的设备，可能版本不匹配。</translation>
    </message>
    <message>
        <source>Save the project file?</source>
        <translation>是否保存工程文件？</translation>
    </message>
    <message>
        <source>Save Project File</source>
        <translation>保存工程文件</translation>
    </message>
    <message>
        <source>The file path is too long.</source>
        <translation>文件路径过长。</translation>
    </message>
    <message>
        <source>Saving the project file failed.</source>
        <translation>保存工程文件失败。</translation>
    </message>
    <message>
        <source>Saved.</source>
        <translation>已保存。</translation>
    </message>
    <message>
        <source>(Not include the CameraLink cameras)</source>
        <translation>（不包含CameraLink相机）</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Open Image</source>
        <translation>打开图像</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>30 fps</source>
        <translation>30 fps</translation>
    </message>
    <message>
        <source>60 fps</source>
        <translation>60 fps</translation>
    </message>
    <message>
        <source>General</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Recording/Capturing</source>
        <translation>录像/抓拍</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>缓存</translation>
    </message>
    <message>
        <source>Resend Packet</source>
        <translation>重传包</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>Tool Collection</source>
        <translation>工具集</translation>
    </message>
    <message>
        <source>IP Configuration Tool</source>
        <translation>IP配置工具</translation>
    </message>
    <message>
        <source>Firmware Upgrade Tool</source>
        <translation>固件升级工具</translation>
    </message>
    <message>
        <source>Feature Import/Export Tool</source>
        <translation>属性导入导出工具</translation>
    </message>
    <message>
        <source>Log Viewer</source>
        <translation>日志查看器</translation>
    </message>
    <message>
        <source>CoaXPress Card Tool</source>
        <translation>CoaXPress采集卡工具</translation>
    </message>
    <message>
        <source>Virtual Camera Tool</source>
        <translation>虚拟相机工具</translation>
    </message>
    <message>
        <source>Bandwidth Manager</source>
        <translation>带宽管理器</translation>
    </message>
    <message>
        <source>GigE Vision Action Command</source>
        <translation>GigE Vision动作命令</translation>
    </message>
    <message>
        <source>Export All Devices Information</source>
        <translation>导出所有设备信息</translation>
    </message>
    <message>
        <source>User Manual</source>
        <translation>用户手册</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Window Division</source>
        <translation>窗口分割</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Embedded Information</source>
        <translation>嵌入信息</translation>
    </message>
    <message>
        <source>Logs</source>
        <translation>日志</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>View</source>
        <translation>视图</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>最近打开</translation>
    </message>
    <message>
        <source>Display Mode</source>
        <translation>显示模式</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The file %1 cannot be started.</source>
        <translation>文件 %1 无法启动。</translation>
    </message>
    <message>
        <source>The file %1 cannot be opened.</source>
        <translation>文件 %1 无法打开。</translation>
    </message>
    <message>
        <source>The folder %1 cannot be opened.</source>
        <translation>文件夹 %1 无法打开。</translation>
    </message>
    <message>
        <source>Operation failed.</source>
        <translation>操作失败。</translation>
    </message>
</context>
<context>
    <name>QDevListToolBar</name>
    <message>
        <source>DevList Toolbar</source>
        <translation>设备列表工具栏</translation>
    </message>
    <message>
        <source>Connect Camera</source>
        <translation>连接相机</translation>
    </message>
    <message>
        <source>Disconnect Camera</source>
        <translation>断开相机</translation>
    </message>
    <message>
        <source>Start Acquisition</source>
        <translation>开始采集</translation>
    </message>
    <message>
        <source>Stop Acquisition</source>
        <translation>停止采集</translation>
    </message>
    <message>
        <source>Start Batch Acquisition</source>
        <translation>开始批量采集</translation>
    </message>
    <message>
        <source>Stop Batch Acquisition</source>
        <translation>停止批量采集</translation>
    </message>
</context>
<context>
    <name>QDevListWidget</name>
    <message>
        <source>No device information</source>
        <translation>无设备信息</translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation>设备信息</translation>
    </message>
    <message>
        <source>Interface Information</source>
        <translation>接口信息</translation>
    </message>
    <message>
        <source>Device user ID</source>
        <translation>设备用户ID</translation>
    </message>
    <message>
        <source>Mac Address</source>
        <translation>MAC地址</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP地址</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>子网掩码</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>网关</translation>
    </message>
    <message>
        <source>Manufacturer</source>
        <translation>制造商</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型号</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>版本</translation>
    </message>
    <message>
        <source>Occupy User IP</source>
        <translation>占用者IP</translation>
    </message>
    <message>
        <source>GUID</source>
        <translation>GUID</translation>
    </message>
    <message>
        <source>Port ID</source>
        <translation>端口ID</translation>
    </message>
    <message>
        <source>Display Name</source>
        <translation>显示名称</translation>
    </message>
    <message>
        <source>Device ID</source>
        <translation>设备ID</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Vendor ID</source>
        <translation>厂商ID</translation>
    </message>
    <message>
        <source>SubSystem ID</source>
        <translation>子系统ID</translation>
    </message>
    <message>
        <source>Revision</source>
        <translation>修订版本</translation>
    </message>
    <message>
        <source>Failed to set multicast.</source>
        <translation>设置组播失败。</translation>
    </message>
    <message>
        <source>Operation failed.</source>
        <translation>操作失败。</translation>
    </message>
    <message>
        <source>The device user ID was not changed.</source>
        <translation>设备用户ID未修改。</translation>
    </message>
    <message>
        <source>Failed to add the camera. Make sure the
 camera has been connected to the network..</source>
        <translation>添加相机失败，请确认
相机已连接到网络。</translation>
    </message>
</context>
<context>
    <name>VeskDevListWidget</name>
    <message>
        <source>Connect Camera</source>
        <translation>连接相机</translation>
    </message>
    <message>
        <source>Disconnect Camera</source>
        <translation>断开相机</translation>
    </message>
    <message>
        <source>Start Acquisition</source>
        <translation>开始采集</translation>
    </message>
    <message>
        <source>Stop Acquisition</source>
        <translation>停止采集</translation>
    </message>
    <message>
        <source>Modify IP</source>
        <translation>修改IP</translation>
    </message>
    <message>
        <source>Multicast Settings</source>
        <translation>组播设置</translation>
    </message>
    <message>
        <source>Rename User ID</source>
        <translation>修改用户ID</translation>
    </message>
    <message>
        <source>Stick to Top </source>
        <translation>置顶</translation>
    </message>
    <message>
        <source>Cancel Sticking to Top</source>
        <translation>取消置顶</translation>
    </message>
    <message>
        <source>U3V Transfer Setting</source>
        <translation>U3V传输设置</translation>
    </message>
    <message>
        <source>GVCP Settings</source>
        <translation>GVCP设置</translation>
    </message>
    <message>
        <source>GVSP Settings</source>
        <translation>GVSP设置</translation>
    </message>
    <message>
        <source>Delete cti. File</source>
        <translation>删除cti文件</translation>
    </message>
    <message>
        <source>Event Monitor</source>
        <translation>事件监视</translation>
    </message>
    <message>
        <source>Save GenICam XML</source>
        <translation>保存GenICam XML</translation>
    </message>
    <message>
        <source>Add Remote Camera</source>
        <translation>添加远程相机</translation>
    </message>
    <message>
        <source>Baud Rate Settings</source>
        <translation>波特率设置</translation>
    </message>
    <message>
        <source>Upgrade Firmware</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>Dead Pixel Correction</source>
        <translation>坏点校正</translation>
    </message>
</context>
<context>
    <name>QAddCameraWidget</name>
    <message>
        <source>Camera IP Address:</source>
        <translation>相机IP地址：</translation>
    </message>
    <message>
        <source>Add Remote Camera</source>
        <translation>添加远程相机</translation>
    </message>
    <message>
        <source>Check the validity of the IP address.</source>
        <translation>请检查IP地址的有效性。</translation>
    </message>
</context>
<context>
    <name>VeskRenameUserId</name>
    <message>
        <source>Rename Device User&apos;s ID</source>
        <translation>修改设备用户ID</translation>
    </message>
    <message>
        <source>Device User&apos;s ID:</source>
        <translation>设备用户ID：</translation>
    </message>
</context>
<context>
    <name>VeskBuildInControlWidget</name>
    <message>
        <source>Build-In Control</source>
        <translation>内置控制</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Camera Filter</source>
        <translation>相机过滤</translation>
    </message>
    <message>
        <source>Lostpacket Ignore Number</source>
        <translation>丢包忽略数</translation>
    </message>
    <message>
        <source>Filter changes apply from the next start of the program.</source>
        <translation>过滤设置在程序下次启动后生效。</translation>
    </message>
    <message>
        <source>Vendor Exclude</source>
        <translation>厂商排除</translation>
    </message>
    <message>
        <source>Model  Exclude</source>
        <translation>型号排除</translation>
    </message>
    <message>
        <source>Vendor Include</source>
        <translation>厂商包含</translation>
    </message>
    <message>
        <source>Model  Include</source>
        <translation>型号包含</translation>
    </message>
    <message>
        <source>Vendor</source>
        <translation>厂商</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>型号</translation>
    </message>
</context>
<context>
    <name>VeskCommonFeature</name>
    <message>
        <source>Basic Features</source>
        <translation>基本属性</translation>
    </message>
    <message>
        <source>ISP</source>
        <translation>ISP</translation>
    </message>
    <message>
        <source>Transport Layer Control</source>
        <translation>传输层控制</translation>
    </message>
    <message>
        <source>White Balance</source>
        <translation>白平衡</translation>
    </message>
    <message>
        <source>Balance Ratio Selector</source>
        <translation>白平衡比例选择</translation>
    </message>
    <message>
        <source>Balance Ratio</source>
        <translation>白平衡比例</translation>
    </message>
</context>
<context>
    <name>VeskTriggerFeature</name>
    <message>
        <source>IO Input</source>
        <translation>IO输入</translation>
    </message>
    <message>
        <source>Auto Trigger Time(ms)</source>
        <translation>自动触发时间(ms)</translation>
    </message>
    <message>
        <source>Enable Auto Trigger</source>
        <translation>使能自动触发</translation>
    </message>
    <message>
        <source>IO Output</source>
        <translation>IO输出</translation>
    </message>
    <message>
        <source>Encoder Control</source>
        <translation>编码器控制</translation>
    </message>
    <message>
        <source>Frequency Converter Control</source>
        <translation>分频器控制</translation>
    </message>
</context>
<context>
    <name>VeskFeatureToolBar</name>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>FileAccess</source>
        <translation>文件访问</translation>
    </message>
    <message>
        <source>User Set Control</source>
        <translation>用户集控制</translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation>刷新</translation>
    </message>
    <message>
        <source>User Level: </source>
        <translation>用户级别: </translation>
    </message>
    <message>
        <source>Guru</source>
        <translation>大师</translation>
    </message>
    <message>
        <source>Beginner</source>
        <translation>初级</translation>
    </message>
</context>
<context>
    <name>VeskFeatureWidget</name>
    <message>
        <source>Please select a connected camera.</source>
        <translation>请选择已连接的相机。</translation>
    </message>
    <message>
        <source>Not supported.</source>
        <translation>不支持。</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>QPrevStatusBar</name>
    <message>
        <source>Image Number: %1</source>
        <translation>图像编号: %1</translation>
    </message>
    <message>
        <source>Current Frames / Total Frames: %1 / %2</source>
        <translation>当前帧 / 总帧数: %1 / %2</translation>
    </message>
    <message>
        <source>Line Rate: --Hz</source>
        <translation>行频: --Hz</translation>
    </message>
    <message>
        <source>Acquisition Rate: --fps</source>
        <translation>采集帧率: --fps</translation>
    </message>
    <message>
        <source>Image Number: --</source>
        <translation>图像编号: --</translation>
    </message>
    <message>
        <source>BW: --</source>
        <translation>带宽: --</translation>
    </message>
    <message>
        <source>Resolution: --</source>
        <translation>分辨率: --</translation>
    </message>
    <message>
        <source>Errors: --</source>
        <translation>错误: --</translation>
    </message>
    <message>
        <source>Lost Packet: --</source>
        <translation>丢包: --</translation>
    </message>
    <message>
        <source>Packets Requested to Resend: --</source>
        <translation>请求重传包数: --</translation>
    </message>
    <message>
        <source>Packets Resent: --</source>
        <translation>重传包数: --</translation>
    </message>
    <message>
        <source>Display Rate: --</source>
        <translation>显示帧率: --</translation>
    </message>
    <message>
        <source>Location: --,--</source>
        <translation>位置: --,--</translation>
    </message>
    <message>
        <source>Zoom: --%</source>
        <translation>缩放: --%</translation>
    </message>
    <message>
        <source>Temperature: --</source>
        <translation>温度: --</translation>
    </message>
    <message>
        <source>Current Frames / Total Frames: -- / --</source>
        <translation>当前帧 / 总帧数: -- / --</translation>
    </message>
</context>
<context>
    <name>QRenderToolBar</name>
    <message>
        <source>ToolBar</source>
        <translation>工具栏</translation>
    </message>
    <message>
        <source>Temperature Screening Settings</source>
        <translation>测温筛查设置</translation>
    </message>
    <message>
        <source>Stop Acquisition</source>
        <translation>停止采集</translation>
    </message>
    <message>
        <source>Start Acquisition</source>
        <translation>开始采集</translation>
    </message>
    <message>
        <source>Stop Live View</source>
        <translation>停止预览</translation>
    </message>
    <message>
        <source>Start Live View</source>
        <translation>开始预览</translation>
    </message>
    <message>
        <source>Stop Recording</source>
        <translation>停止录像</translation>
    </message>
    <message>
        <source>Start Recording</source>
        <translation>开始录像</translation>
    </message>
    <message>
        <source>Stop Capturing</source>
        <translation>停止抓图</translation>
    </message>
    <message>
        <source>Continuous Capture</source>
        <translation>连续抓图</translation>
    </message>
    <message>
        <source>Change Capture Mode</source>
        <translation>切换抓图模式</translation>
    </message>
    <message>
        <source>Change Record Mode</source>
        <translation>切换录像模式</translation>
    </message>
    <message>
        <source>Fit To Window</source>
        <translation>适应窗口</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>实际大小</translation>
    </message>
    <message>
        <source>Hide Cross Line</source>
        <translation>隐藏十字线</translation>
    </message>
    <message>
        <source>Show Cross Line</source>
        <translation>显示十字线</translation>
    </message>
    <message>
        <source>Hide Grid</source>
        <translation>隐藏网格</translation>
    </message>
    <message>
        <source>Show Grid</source>
        <translation>显示网格</translation>
    </message>
    <message>
        <source>Run Once</source>
        <translation>单次运行</translation>
    </message>
    <message>
        <source>Capture and Save</source>
        <translation>抓图并保存</translation>
    </message>
    <message>
        <source>Cross Line Configurator</source>
        <translation>十字线配置</translation>
    </message>
    <message>
        <source>Grid Configurator</source>
        <translation>网格配置</translation>
    </message>
    <message>
        <source>Histogram</source>
        <translation>直方图</translation>
    </message>
    <message>
        <source>RGB Export</source>
        <translation>RGB导出</translation>
    </message>
    <message>
        <source>Temperature Set</source>
        <translation>温度设置</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>No Video.</source>
        <translation>无视频。</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>QStatusItemSelectWidget</name>
    <message>
        <source>Line Rate</source>
        <translation>行频</translation>
    </message>
    <message>
        <source>Acquisition Rate</source>
        <translation>采集帧率</translation>
    </message>
    <message>
        <source>Image Number</source>
        <translation>图像编号</translation>
    </message>
    <message>
        <source>Bandwidth</source>
        <translation>带宽</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Packets Lost</source>
        <translation>丢包数</translation>
    </message>
    <message>
        <source>Packets Requested to Resend</source>
        <translation>请求重传包数</translation>
    </message>
    <message>
        <source>Packets Resent</source>
        <translation>重传包数</translation>
    </message>
    <message>
        <source>Display Rate</source>
        <translation>显示帧率</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>RGB</source>
        <translation>RGB</translation>
    </message>
    <message>
        <source>YUV</source>
        <translation>YUV</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>缩放</translation>
    </message>
    <message>
        <source>Temperature</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>Current Frames / Total Frames</source>
        <translation>当前帧 / 总帧数</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>VeskCollectionSelectedWidget</name>
    <message>
        <source>Acquisition Rate</source>
        <translation>采集帧率</translation>
    </message>
    <message>
        <source>Image Number</source>
        <translation>图像编号</translation>
    </message>
    <message>
        <source>Bandwidth</source>
        <translation>带宽</translation>
    </message>
    <message>
        <source>Resolution</source>
        <translation>分辨率</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Packets Lost</source>
        <translation>丢包数</translation>
    </message>
    <message>
        <source>Packets Requested to Resend</source>
        <translation>请求重传包数</translation>
    </message>
    <message>
        <source>Packets Resent</source>
        <translation>重传包数</translation>
    </message>
    <message>
        <source>Display Rate</source>
        <translation>显示帧率</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>VeskEmbeddedSelectedWidget</name>
    <message>
        <source>Timestamp</source>
        <translation>时间戳</translation>
    </message>
    <message>
        <source>Gain</source>
        <translation>增益</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>曝光</translation>
    </message>
    <message>
        <source>Brightness</source>
        <translation>亮度</translation>
    </message>
    <message>
        <source>White Balance</source>
        <translation>白平衡</translation>
    </message>
    <message>
        <source>FrameCounter</source>
        <translation>帧计数</translation>
    </message>
    <message>
        <source>ExtTriggerCount</source>
        <translation>外触发计数</translation>
    </message>
    <message>
        <source>Line Input/Output</source>
        <translation>IO输入/输出</translation>
    </message>
    <message>
        <source>ROI</source>
        <translation>ROI</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>VeskRecordModeWidget</name>
    <message>
        <source>Continuous Capture</source>
        <translation>连续抓图</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>录像</translation>
    </message>
</context>
<context>
    <name>QBufferCfg</name>
    <message>
        <source>Buffers for Getting Stream</source>
        <translation>取流缓存数</translation>
    </message>
    <message>
        <source>Buffers</source>
        <translation>个</translation>
    </message>
    <message>
        <source>Increasing the buffer count can make streaming more tolerant to missing frame,but at the expense of using more memory and increasing latency.</source>
        <translation>增加缓存数可以使取流更能容忍丢帧，但会占用更多内存并增加延迟。</translation>
    </message>
    <message>
        <source>Buffers for Capture and Recording</source>
        <translation>抓图录像缓存数</translation>
    </message>
    <message>
        <source>Increasing the buffers can avoid dropping frame under high frame rate and get as many images as possible during capture and recording, which will cost more memory.</source>
        <translation>增加缓存数可以避免高帧率下丢帧，在抓图和录像时获得尽可能多的图像，但会占用更多内存。</translation>
    </message>
</context>
<context>
    <name>QGeneralCfgWidget</name>
    <message>
        <source>User Level</source>
        <translation>用户级别</translation>
    </message>
    <message>
        <source>Beginner</source>
        <translation>初级</translation>
    </message>
    <message>
        <source>Guru</source>
        <translation>专家</translation>
    </message>
    <message>
        <source>Application Options</source>
        <translation>应用选项</translation>
    </message>
    <message>
        <source>Camera List Auto-Refresh</source>
        <translation>相机列表自动刷新</translation>
    </message>
    <message>
        <source>ACK mode of devices Discovery</source>
        <translation>设备发现应答模式</translation>
    </message>
    <message>
        <source>Unicast</source>
        <translation>单播</translation>
    </message>
    <message>
        <source>Broadcast</source>
        <translation>广播</translation>
    </message>
    <message>
        <source>Bayer Interpolation</source>
        <translation>Bayer插值</translation>
    </message>
    <message>
        <source>Quick</source>
        <translation>快速</translation>
    </message>
    <message>
        <source>Balance</source>
        <translation>均衡</translation>
    </message>
    <message>
        <source>Optimal</source>
        <translation>最优</translation>
    </message>
    <message>
        <source>Temperature Screening Settings</source>
        <translation>测温筛查设置</translation>
    </message>
    <message>
        <source>Font Color</source>
        <translation>字体颜色</translation>
    </message>
    <message>
        <source>Normal Region Color</source>
        <translation>正常区域颜色</translation>
    </message>
    <message>
        <source>Alarm Region Color 1</source>
        <translation>报警区域颜色1</translation>
    </message>
    <message>
        <source>Alarm Region Color 2</source>
        <translation>报警区域颜色2</translation>
    </message>
    <message>
        <source>Output Logs</source>
        <translation>输出日志</translation>
    </message>
    <message>
        <source>Select Color</source>
        <translation>选择颜色</translation>
    </message>
</context>
<context>
    <name>QNetworkCfg</name>
    <message>
        <source>Automatic Network Detection</source>
        <translation>自动网络检测</translation>
    </message>
    <message>
        <source>Enable setting the PacketSize value automatically according to the network when the camera is connected.</source>
        <translation>连接相机时根据网络自动设置PacketSize的值。</translation>
    </message>
    <message>
        <source>Adaptive Drop Frame</source>
        <translation>自适应丢帧</translation>
    </message>
    <message>
        <source>Enable dropping frame and adding one to the error number in the status bar automatically if packet loss occurs during the transmission of one frame.</source>
        <translation>一帧传输过程中发生丢包时自动丢弃该帧，并将状态栏中的错误数加一。</translation>
    </message>
    <message>
        <source>Packet Loss Prompt</source>
        <translation>丢包提示</translation>
    </message>
    <message>
        <source>If enabled, a prompt will pop up when excessive packet losses occur.</source>
        <translation>开启后，丢包过多时将弹出提示。</translation>
    </message>
</context>
<context>
    <name>VeskReTransmitCfg</name>
    <message>
        <source>Max. Packet Resending Percent(%)</source>
        <translation>最大重传比例(%)</translation>
    </message>
    <message>
        <source>Timeout Period (ms)</source>
        <translation>超时时间(ms)</translation>
    </message>
    <message>
        <source>Resend Packet</source>
        <translation>重传包</translation>
    </message>
</context>
<context>
    <name>QRecordingCfg</name>
    <message>
        <source>Select Directory</source>
        <translation>选择目录</translation>
    </message>
    <message>
        <source>Saving Path:</source>
        <translation>保存路径:</translation>
    </message>
    <message>
        <source>Auto Save</source>
        <translation>自动保存</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>录像</translation>
    </message>
    <message>
        <source>Video Format:</source>
        <translation>视频格式:</translation>
    </message>
    <message>
        <source>Video Quality:</source>
        <translation>视频质量:</translation>
    </message>
    <message>
        <source>Playback Speed:</source>
        <translation>播放速度:</translation>
    </message>
    <message>
        <source>fps</source>
        <translation>fps</translation>
    </message>
    <message>
        <source>Video Naming Rule:</source>
        <translation>视频命名:</translation>
    </message>
    <message>
        <source>Capturing</source>
        <translation>抓图</translation>
    </message>
    <message>
        <source>Picture Format:</source>
        <translation>图片格式:</translation>
    </message>
    <message>
        <source>Image Quality:</source>
        <translation>图片质量:</translation>
    </message>
    <message>
        <source>Capture Every</source>
        <translation>每隔</translation>
    </message>
    <message>
        <source>Frame(s)</source>
        <translation>帧</translation>
    </message>
    <message>
        <source>Frame(s) </source>
        <translation>帧 </translation>
    </message>
    <message>
        <source>Continuous Capture</source>
        <translation>连续抓图</translation>
    </message>
    <message>
        <source>File Naming Rule:</source>
        <translation>文件命名:</translation>
    </message>
    <message>
        <source>Original Frame Rate</source>
        <translation>原始帧率</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>Date and Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Increasing No.</source>
        <translation>递增号</translation>
    </message>
    <message>
        <source>Capture by Frame</source>
        <translation>按帧抓图</translation>
    </message>
    <message>
        <source>Capture by Time</source>
        <translation>按时间抓图</translation>
    </message>
    <message>
        <source>Stop Capturing after</source>
        <translation>抓满</translation>
    </message>
    <message>
        <source>Second(s)</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Minute(s)</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Hour(s)</source>
        <translation>时</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>Better</source>
        <translation>较好</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>最好</translation>
    </message>
    <message>
        <source>Frame No.</source>
        <translation>帧号</translation>
    </message>
    <message>
        <source>Time Stamp</source>
        <translation>时间戳</translation>
    </message>
    <message>
        <source>Example:  </source>
        <translation>示例:  </translation>
    </message>
    <message>
        <source>The saving path in Recording tab doesn&apos;t exist. Please reselect saving path.</source>
        <translation>录像页的保存路径不存在，请重新选择保存路径。</translation>
    </message>
    <message>
        <source>The interval for capturing pictures should not be larger than the total capture duration.</source>
        <translation>抓图间隔不应大于抓图总时长。</translation>
    </message>
    <message>
        <source>Custom playback speed must be larger than 0</source>
        <translation>自定义播放速度必须大于0</translation>
    </message>
</context>
<context>
    <name>QOptionsWidget</name>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>General</source>
        <translation>常规</translation>
    </message>
    <message>
        <source>Recording/Capturing</source>
        <translation>录像/抓图</translation>
    </message>
    <message>
        <source>Network</source>
        <translation>网络</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>缓存</translation>
    </message>
    <message>
        <source>Resend Packet</source>
        <translation>重传包</translation>
    </message>
    <message>
        <source>Shortcut</source>
        <translation>快捷键</translation>
    </message>
    <message>
        <source>Recording</source>
        <translation>录像</translation>
    </message>
    <message>
        <source>The settings could not be written to LocalConfig.ini.</source>
        <translation>无法将设置写入 LocalConfig.ini。</translation>
    </message>
</context>
<context>
    <name>QShortcutKeyCfg</name>
    <message>
        <source>Connect/Disconnect</source>
        <translation>连接/断开</translation>
    </message>
    <message>
        <source>Start/Stop Acquisition</source>
        <translation>开始/停止采集</translation>
    </message>
    <message>
        <source>Start/Stop Live View</source>
        <translation>开始/停止预览</translation>
    </message>
    <message>
        <source>Capture Picture</source>
        <translation>抓图</translation>
    </message>
    <message>
        <source>Recording/Continuous Capture</source>
        <translation>录像/连续抓图</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>全屏</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Fit to Window</source>
        <translation>适合窗口</translation>
    </message>
    <message>
        <source>Actual Size</source>
        <translation>实际大小</translation>
    </message>
    <message>
        <source>Conflicted with the existing shortcut</source>
        <translation>与已有快捷键冲突</translation>
    </message>
    <message>
        <source>Unsupported shortcut</source>
        <translation>不支持的快捷键</translation>
    </message>
    <message>
        <source>*Press keys at the same time to set the shortcut. The shortcut can be canceled by
 pressing Delete.</source>
        <translation>*同时按下按键设置快捷键，按Delete键可
 取消快捷键。</translation>
    </message>
    <message>
        <source>Restore Defaults</source>
        <translation>恢复默认</translation>
    </message>
    <message>
        <source>There are contain unsupported or conflicting shortcuts. Please reset the shortcuts.</source>
        <translation>存在不支持或冲突的快捷键，请重新设置。</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>VeskMultiFrameSelectWidget</name>
    <message>
        <source>1-Window</source>
        <translation>单画面</translation>
    </message>
    <message>
        <source>4-Window</source>
        <translation>四画面</translation>
    </message>
    <message>
        <source>9-Window</source>
        <translation>九画面</translation>
    </message>
    <message>
        <source>Custom</source>
        <translation>自定义</translation>
    </message>
</context>
<context>
    <name>VeskCustomRenderLayout</name>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Custom Division</source>
        <translation>自定义分屏</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>合并</translation>
    </message>
    <message>
        <source>Split</source>
        <translation>拆分</translation>
    </message>
    <message>
        <source>Window Division: </source>
        <translation>窗口分割：</translation>
    </message>
    <message>
        <source>Division Name: </source>
        <translation>分屏名称：</translation>
    </message>
    <message>
        <source>The name is null or it already exist.</source>
        <translation>名称为空或已存在。</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>VeskAWBWidget</name>
    <message>
        <source>White Balance Settings</source>
        <translation>白平衡设置</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Optimize</source>
        <translation>优化</translation>
    </message>
    <message>
        <source>Restore</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Capture</source>
        <translation>采集</translation>
    </message>
    <message>
        <source>Select the white area of the origin image as ROI before optimization to improve optimization result. If there&apos;s no white area, place a white object in front of the camera.</source>
        <translation>优化前请在原图中选择白色区域作为ROI，以提升优化效果。如果没有白色区域，请在相机前放置白色物体。</translation>
    </message>
    <message>
        <source>The white balance of the captured image is not optimized.</source>
        <translation>采集图像的白平衡未经优化。</translation>
    </message>
    <message>
        <source>ROI</source>
        <translation>ROI</translation>
    </message>
    <message>
        <source>Recommended Value:</source>
        <translation>推荐值：</translation>
    </message>
    <message>
        <source>R</source>
        <translation>R</translation>
    </message>
    <message>
        <source>G</source>
        <translation>G</translation>
    </message>
    <message>
        <source>B</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>优化前</translation>
    </message>
    <message>
        <source>After</source>
        <translation>优化后</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Never show this again.</source>
        <translation>不再提示。</translation>
    </message>
</context>
<context>
    <name>VeskDeadPixelDialog</name>
    <message>
        <source>Dead Pixel Correct</source>
        <translation>坏点校正</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Select File.</source>
        <translation>选择文件。</translation>
    </message>
    <message>
        <source>DPC file (*.CSV)</source>
        <translation>DPC 文件 (*.CSV)</translation>
    </message>
    <message>
        <source>Save File.</source>
        <translation>保存文件。</translation>
    </message>
    <message>
        <source>DPC File(*.CSV)</source>
        <translation>DPC 文件(*.CSV)</translation>
    </message>
    <message>
        <source>Exporting the DPC file.</source>
        <translation>正在导出 DPC 文件。</translation>
    </message>
    <message>
        <source>Importing the DPC file.</source>
        <translation>正在导入 DPC 文件。</translation>
    </message>
    <message>
        <source>Failed to find the camera.</source>
        <translation>未找到相机。</translation>
    </message>
    <message>
        <source>Failed to select the camera&apos;s first dead-pixel table.</source>
        <translation>选择相机的第一个坏点表失败。</translation>
    </message>
    <message>
        <source>Failed to read the camera&apos;s largest image size (WidthMax, HeightMax).</source>
        <translation>读取相机的最大图像尺寸（WidthMax、HeightMax）失败。</translation>
    </message>
    <message>
        <source>Failed to read the length of the camera&apos;s dead-pixel table.</source>
        <translation>读取相机坏点表的长度失败。</translation>
    </message>
    <message>
        <source>The camera&apos;s dead-pixel table length (%1 bytes) is not usable.</source>
        <translation>相机坏点表的长度（%1 字节）不可用。</translation>
    </message>
    <message>
        <source>Failed to open the file.</source>
        <translation>打开文件失败。</translation>
    </message>
    <message>
        <source>The file is too large for a dead-pixel table.</source>
        <translation>文件过大，不是坏点表。</translation>
    </message>
    <message>
        <source>Failed to write the dead-pixel table to the camera.</source>
        <translation>向相机写入坏点表失败。</translation>
    </message>
    <message>
        <source>%1 of %2 entries stored.</source>
        <translation>已存储 %1 / %2 个条目。</translation>
    </message>
    <message>
        <source>%1 lines skipped: not an entry within the image.</source>
        <translation>已跳过 %1 行：不是图像范围内的条目。</translation>
    </message>
    <message>
        <source>%1 entries beyond the table&apos;s %2 not imported.</source>
        <translation>超出表的 %2 个条目，%1 个条目未导入。</translation>
    </message>
    <message>
        <source>Failed to read the dead-pixel table from the camera.</source>
        <translation>从相机读取坏点表失败。</translation>
    </message>
    <message>
        <source>H</source>
        <translation>H</translation>
    </message>
    <message>
        <source>Y</source>
        <translation>Y</translation>
    </message>
    <message>
        <source>Failed to write the file.</source>
        <translation>写入文件失败。</translation>
    </message>
    <message>
        <source>%1 of %2 entries written.</source>
        <translation>已写入 %1 / %2 个条目。</translation>
    </message>
    <message>
        <source>The file holds no dead-pixel entry; the camera&apos;s table was not changed.</source>
        <translation>文件中没有坏点条目；相机的坏点表未改变。</translation>
    </message>
    <message>
        <source>Not imported.</source>
        <translation>未导入。</translation>
    </message>
    <message>
        <source>Not exported.</source>
        <translation>未导出。</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Imported.</source>
        <translation>导入成功。</translation>
    </message>
    <message>
        <source>Exported.</source>
        <translation>导出成功。</translation>
    </message>
</context>
<context>
    <name>QForceIPWidget</name>
    <message>
        <source>Modify IP Address</source>
        <translation>修改IP地址</translation>
    </message>
    <message>
        <source>Static IP</source>
        <translation>静态IP</translation>
    </message>
    <message>
        <source>IP address:</source>
        <translation>IP地址：</translation>
    </message>
    <message>
        <source>Subnet Mask:</source>
        <translation>子网掩码：</translation>
    </message>
    <message>
        <source>Default GateWay:</source>
        <translation>默认网关：</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>LLA</source>
        <translation>LLA</translation>
    </message>
    <message>
        <source>Modify IP address to make device reachable.
%1</source>
        <translation>修改IP地址使设备可达。
%1</translation>
    </message>
    <message>
        <source>Modify IP Address...</source>
        <translation>正在修改IP地址...</translation>
    </message>
    <message>
        <source>Check the validity of the IP address.</source>
        <translation>请检查IP地址的有效性。</translation>
    </message>
    <message>
        <source>Device IP Address does not match Device Gateway.</source>
        <translation>设备IP地址与设备网关不匹配。</translation>
    </message>
    <message>
        <source>The IP address is not reachable. Are you sure you want to continue?</source>
        <translation>IP地址不可达，确定要继续吗？</translation>
    </message>
    <message>
        <source>Check the validity of the Subnet Mask.</source>
        <translation>请检查子网掩码的有效性。</translation>
    </message>
    <message>
        <source>Device Subnet Mask does not match NIC Subnet Mask.</source>
        <translation>设备子网掩码与网卡子网掩码不匹配。</translation>
    </message>
    <message>
        <source>Check the validity of the Default Gateway.</source>
        <translation>请检查默认网关的有效性。</translation>
    </message>
    <message>
        <source>Device Gateway Address does not match Device IP Address.</source>
        <translation>设备网关地址与设备IP地址不匹配。</translation>
    </message>
    <message>
        <source>The Gateway address is not reachable. Are you sure you want to continue?</source>
        <translation>网关地址不可达，确定要继续吗？</translation>
    </message>
</context>
<context>
    <name>QMulitcastSettingDlg</name>
    <message>
        <source>Role:</source>
        <translation>角色：</translation>
    </message>
    <message>
        <source>Enable:</source>
        <translation>启用：</translation>
    </message>
    <message>
        <source>IP Address:</source>
        <translation>IP地址：</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口：</translation>
    </message>
    <message>
        <source>Controller and Data Receiver</source>
        <translation>控制与数据接收</translation>
    </message>
    <message>
        <source>Controller</source>
        <translation>控制端</translation>
    </message>
    <message>
        <source>Data receiver</source>
        <translation>数据接收端</translation>
    </message>
    <message>
        <source>Check the validity of the IP address.</source>
        <translation>请检查IP地址的有效性。</translation>
    </message>
    <message>
        <source>The port ranges from 0 to 65535.</source>
        <translation>端口范围为0到65535。</translation>
    </message>
    <message>
        <source>Check the validity of the port (0 to 65535).</source>
        <translation>请检查端口的有效性（0到65535）。</translation>
    </message>
    <message>
        <source>Multicast Setting</source>
        <translation>组播设置</translation>
    </message>
</context>
<context>
    <name>VeskBauderatesDlg</name>
    <message>
        <source>Baud Rate Settings</source>
        <translation>波特率设置</translation>
    </message>
    <message>
        <source>Baud Rate:</source>
        <translation>波特率：</translation>
    </message>
    <message>
        <source>Failed to set baud rates.</source>
        <translation>设置波特率失败。</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>VeskUSBTransferSetDlg</name>
    <message>
        <source>U3V Transfer Setting</source>
        <translation>U3V传输设置</translation>
    </message>
    <message>
        <source>Packet Size</source>
        <translation>包大小</translation>
    </message>
    <message>
        <source>KB</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>Streaming Channel(s)</source>
        <translation>流通道数</translation>
    </message>
    <message>
        <source>GVCP Settings</source>
        <translation>GVCP设置</translation>
    </message>
    <message>
        <source>Resending Times</source>
        <translation>重发次数</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>超时时间</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>GVSP Settings</source>
        <translation>GVSP设置</translation>
    </message>
    <message>
        <source>Operation failed.</source>
        <translation>操作失败。</translation>
    </message>
</context>
<context>
    <name>VeskModifyIPThread</name>
    <message>
        <source>The IP address is in use.</source>
        <translation>该IP地址已被占用。</translation>
    </message>
    <message>
        <source>Could not test whether the IP address is in use.</source>
        <translation>无法检测该IP地址是否已被占用。</translation>
    </message>
    <message>
        <source>Failed to change the IP configuration type.</source>
        <translation>修改IP配置方式失败。</translation>
    </message>
    <message>
        <source>Failed to edit IP address. The device may be 
in use.</source>
        <translation>修改IP地址失败，设备可能
正在被使用。</translation>
    </message>
    <message>
        <source>It is recommended to reboot the device to ensure the change of IP configuration type take effect.</source>
        <translation>建议重启设备以确保IP配置方式的修改生效。</translation>
    </message>
</context>
<context>
    <name>VeskActionCommandWidget</name>
    <message>
        <source>GigE Vision Action Command</source>
        <translation>GigE Vision动作命令</translation>
    </message>
    <message>
        <source>Network Interfaces</source>
        <translation>网络接口</translation>
    </message>
    <message>
        <source>Action Command</source>
        <translation>动作命令</translation>
    </message>
    <message>
        <source>Device Key</source>
        <translation>设备密钥</translation>
    </message>
    <message>
        <source>Group Key</source>
        <translation>组密钥</translation>
    </message>
    <message>
        <source>Group Mask</source>
        <translation>组掩码</translation>
    </message>
    <message>
        <source>Scheduled</source>
        <translation>定时</translation>
    </message>
    <message>
        <source>Benchmark Camera</source>
        <translation>基准相机</translation>
    </message>
    <message>
        <source>Delay Time(ns)</source>
        <translation>延迟时间(ns)</translation>
    </message>
    <message>
        <source>Periodically Send</source>
        <translation>周期发送</translation>
    </message>
    <message>
        <source>Sending Interval(ms)</source>
        <translation>发送间隔(ms)</translation>
    </message>
    <message>
        <source>Request Acknowledgement</source>
        <translation>请求应答</translation>
    </message>
    <message>
        <source>Start Sending</source>
        <translation>开始发送</translation>
    </message>
    <message>
        <source>Stop Sending</source>
        <translation>停止发送</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Please enter a number</source>
        <translation>请输入数字</translation>
    </message>
    <message>
        <source>Range:%1 to %2</source>
        <translation>范围：%1 到 %2</translation>
    </message>
    <message>
        <source>Searching for the camera in the same subnet with the computer...</source>
        <translation>正在搜索与计算机同一子网的相机...</translation>
    </message>
    <message>
        <source>Failed to send action command.%1</source>
        <translation>发送动作命令失败。%1</translation>
    </message>
    <message>
        <source>Error Code : 0x</source>
        <translation>错误码：0x</translation>
    </message>
    <message>
        <source>[%1] Status:%2</source>
        <translation>[%1] 状态：%2</translation>
    </message>
    <message>
        <source>The key %1 is larger than 0xFFFFFFFF.</source>
        <translation>密钥 %1 大于 0xFFFFFFFF。</translation>
    </message>
    <message>
        <source>The time stamp of the benchmark camera could not be read.</source>
        <translation>无法读取基准相机的时间戳。</translation>
    </message>
</context>
<context>
    <name>VeskCamSelecteWidget</name>
    <message>
        <source>Select Camera</source>
        <translation>选择相机</translation>
    </message>
</context>
<context>
    <name>VeskFirmwareUpdateWidget</name>
    <message>
        <source>Firmware Update</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>Update File:</source>
        <translation>升级文件：</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>During firmware update, please do not disconnect camera(s) or switch power off.</source>
        <translation>固件升级期间，请勿断开相机或关闭电源。</translation>
    </message>
    <message>
        <source>During firmware update, please do not operate the Interface.</source>
        <translation>固件升级期间，请勿操作该接口。</translation>
    </message>
    <message>
        <source>Select Update File</source>
        <translation>选择升级文件</translation>
    </message>
    <message>
        <source>Please select the update file.</source>
        <translation>请选择升级文件。</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
</context>
<context>
    <name>VeskFirmwareUpdateThread</name>
    <message>
        <source>Please select the update file.</source>
        <translation>请选择升级文件。</translation>
    </message>
    <message>
        <source>Failed to create handle.</source>
        <translation>创建句柄失败。</translation>
    </message>
    <message>
        <source>Failed to open device.</source>
        <translation>打开设备失败。</translation>
    </message>
    <message>
        <source>Failed to update.</source>
        <translation>升级失败。</translation>
    </message>
    <message>
        <source>Update Completed.</source>
        <translation>升级完成。</translation>
    </message>
    <message>
        <source>The upgrade of frame grabber will take effect after you restart the PC.</source>
        <translation>采集卡的升级将在重启电脑后生效。</translation>
    </message>
    <message>
        <source>Failed to get update progress.</source>
        <translation>获取升级进度失败。</translation>
    </message>
    <message>
        <source>Getting progress timeout.</source>
        <translation>获取升级进度超时。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Point</source>
        <translation>点</translation>
    </message>
    <message>
        <source>Polygon</source>
        <translation>多边形</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>线</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>圆</translation>
    </message>
</context>
<context>
    <name>ROIEditItemWidget</name>
    <message>
        <source>Max</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>Avg</source>
        <translation>平均</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>点</translation>
    </message>
    <message>
        <source>Polygon</source>
        <translation>多边形</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>线</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>圆</translation>
    </message>
</context>
<context>
    <name>SingleAlarmItemWidget</name>
    <message>
        <source>Point Temp</source>
        <translation>点温度</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>最高温</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>最低温</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>平均温</translation>
    </message>
    <message>
        <source>Variation</source>
        <translation>温差</translation>
    </message>
    <message>
        <source>Tolerance Temp</source>
        <translation>恢复容差</translation>
    </message>
    <message>
        <source>Set the threshold of restoring alarm for the ROIs.</source>
        <translation>设置区域报警恢复的阈值。</translation>
    </message>
    <message>
        <source>Min:%1; Max:%2;</source>
        <translation>最小:%1; 最大:%2;</translation>
    </message>
</context>
<context>
    <name>MultiAlarmItemWidget</name>
    <message>
        <source>Rule</source>
        <translation>规则</translation>
    </message>
    <message>
        <source>Region Index 1</source>
        <translation>区域索引1</translation>
    </message>
    <message>
        <source>Region Index 2</source>
        <translation>区域索引2</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>最高温</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>最低温</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>平均温</translation>
    </message>
    <message>
        <source>Variation</source>
        <translation>温差</translation>
    </message>
    <message>
        <source>Min:%1; Max:%2;</source>
        <translation>最小:%1; 最大:%2;</translation>
    </message>
</context>
<context>
    <name>TestTemperatureWidget</name>
    <message>
        <source>Updating Parameters...</source>
        <translation>正在更新参数...</translation>
    </message>
    <message>
        <source>Temperature Screening Region Settings</source>
        <translation>测温区域设置</translation>
    </message>
    <message>
        <source>Apply Param</source>
        <translation>应用参数</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Region List</source>
        <translation>区域列表</translation>
    </message>
    <message>
        <source>Show All</source>
        <translation>显示全部</translation>
    </message>
    <message>
        <source>Screening</source>
        <translation>测温</translation>
    </message>
    <message>
        <source>Alarm</source>
        <translation>报警</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Are you sure you have set the parameter?</source>
        <translation>确定已设置好参数吗？</translation>
    </message>
    <message>
        <source>The number of this type has reached the upper limit. Delete it first.</source>
        <translation>该类型数量已达上限，请先删除。</translation>
    </message>
    <message>
        <source>Operation Failed.</source>
        <translation>操作失败。</translation>
    </message>
    <message>
        <source>Delete?</source>
        <translation>确定删除？</translation>
    </message>
    <message>
        <source>Waiting......</source>
        <translation>请稍候......</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Failed to write %1.</source>
        <translation>写入%1失败。</translation>
    </message>
    <message>
        <source>The camera&apos;s screening settings have not been read, so nothing was written.</source>
        <translation>尚未读取相机的筛查设置，未写入任何内容。</translation>
    </message>
</context>
<context>
    <name>TemperatureFeature</name>
    <message>
        <source>Palette Mode</source>
        <translation>伪彩模式</translation>
    </message>
    <message>
        <source>Camera Parameter</source>
        <translation>相机参数</translation>
    </message>
    <message>
        <source>Global Screening</source>
        <translation>全局测温</translation>
    </message>
    <message>
        <source>Expert Mode -- %1</source>
        <translation>专家模式 -- %1</translation>
    </message>
</context>
<context>
    <name>AlarmFeature</name>
    <message>
        <source>Single Region Alarm</source>
        <translation>单区域报警</translation>
    </message>
    <message>
        <source>Multi-Region Alarm</source>
        <translation>多区域报警</translation>
    </message>
</context>
<context>
    <name>DisplayFeature</name>
    <message>
        <source>Basic Display</source>
        <translation>基础显示</translation>
    </message>
    <message>
        <source>Temperature Bar</source>
        <translation>温度条</translation>
    </message>
    <message>
        <source>Information Overlap</source>
        <translation>信息叠加</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Camera</source>
        <translation>相机</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>客户端</translation>
    </message>
    <message>
        <source>Temperature Window</source>
        <translation>温度窗口</translation>
    </message>
</context>
<context>
    <name>TempWindowWidget</name>
    <message>
        <source>Curve</source>
        <translation>曲线</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最低</translation>
    </message>
    <message>
        <source>Avg</source>
        <translation>平均</translation>
    </message>
    <message>
        <source>Var</source>
        <translation>温差</translation>
    </message>
</context>
<context>
    <name>WindowDisplayItemWidget</name>
    <message>
        <source>Maximum</source>
        <translation>最高温</translation>
    </message>
    <message>
        <source>Minimum</source>
        <translation>最低温</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>平均温</translation>
    </message>
    <message>
        <source>Variation</source>
        <translation>温差</translation>
    </message>
</context>
</TS>
