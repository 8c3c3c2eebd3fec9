<?xml version="1.0" encoding="UTF-8"?>
<!-- The event log page of the mix program: the mix log's events (not its template event),
     newest last, with the buttons that clear the log and show it again. Texts of the events are
     written as text only. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8"/>
  <xsl:template match="/">
    <html>
      <head>
        <title>Event Log</title>
        <link rel="stylesheet" type="text/css" href="styles.css"/>
      </head>
      <body class="normal">
        <h1>Event Log</h1>
        <p id="HintText">Errors and messages of the mix program and its analyses.</p>
        <form name="EventLogForm">
          <input type="button" class="button" id="UpdateButton" name="EventLogClear" value="Clear"/>
          <input type="button" class="button" id="UpdateButton" name="EventLogRefresh" value="Refresh"/>
        </form>
        <xsl:variable name="events" select="AppManager/EventLog/Event[not(@original)]"/>
        <xsl:choose>
          <xsl:when test="count($events) = 0">
            <p class="empty">The event log holds no events.</p>
          </xsl:when>
          <xsl:otherwise>
            <table class="events">
              <tr><th>ID</th><th>Date</th><th>Type</th><th>Number</th><th>Source</th><th>Description</th></tr>
              <xsl:for-each select="$events">
                <tr>
                  <td><xsl:value-of select="@iID"/></td>
                  <td><xsl:value-of select="dDate"/></td>
                  <td><xsl:value-of select="iType"/></td>
                  <td><xsl:value-of select="iNumber"/></td>
                  <td><xsl:value-of select="sSource"/></td>
                  <td><xsl:value-of select="sDescription"/></td>
                </tr>
              </xsl:for-each>
            </table>
          </xsl:otherwise>
        </xsl:choose>
      </body>
    </html>
  </xsl:template>
</xsl:stylesheet>
