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
</TS>
