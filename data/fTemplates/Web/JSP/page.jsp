<%@ page contentType="text/html; charset=UTF-8" %>
<!DOCTYPE html>
<%-- FileName.jsp, created FileDate --%>
<html>
<head>
    <meta charset="UTF-8">
    <title>FileName</title>
</head>
<body>
    <p>Today is <%= new java.util.Date() %>.</p>
</body>
</html>
